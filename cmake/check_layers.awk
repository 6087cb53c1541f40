# usage: awk -f check_layers.awk layers.txt FILE...
# A folder includes only from itself and from those listed before it; the box library only from itself.

# The innermost listed folder that holds `path`.
function folder_of(path,    folder, best) {
  sub(/^(include\/qorm|qorm|src)\//, "", path)
  if (path ~ /^mp4\/zr7/) return "mp4/box"
  for (folder in rank) if (index(path, folder "/") == 1 && length(folder) > length(best)) best = folder
  return best
}

NR == FNR { rank[$0] = NR; next }

/^#include (<qorm\/|")/ && FILENAME != "include/qorm/qorm.hpp" {
  from = folder_of(FILENAME)
  to = folder_of(substr($2, 2, length($2) - 2))
  if (to == "" || rank[to] > rank[from] || (from == "mp4/box" && to != from)) {
    print FILENAME ":" FNR ": " from " may not include " $2
    failed = 1
  }
}

END { exit failed }

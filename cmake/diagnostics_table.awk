# usage: awk -f diagnostics_table.awk HEADER...
# Prints docs/diagnostics.md from the headers that declare the identifiers, the one with the families first.

BEGIN {
  print "# Diagnostic identifiers\n"
  print "Each finding comes with the identifier of its check. Its 16 bytes are \"Qorm\", ten zeros, and the two below; they"
  print "never change between releases. `./dev format` makes this page from the headers."
}

/^enum class MXFDiagnosticFamily/ { in_families = 1; next }
/^};/ { in_families = 0 }
in_families { sub(/,$/, "", $1); family_number[$1] = ++families }

/^namespace .*DiagnosticIds/ { space = $2; sub(/^qorm::/, "", space) }
/^\/\/\/ / { meaning = meaning substr($0, 4); next }

/^inline constexpr MXFDiagnosticId/ {
  while ($0 !~ /;/ && (getline rest) > 0) $0 = $0 rest
  split($0, word, /[ {},:;]+/)
  if (FILENAME != header) {
    header = FILENAME
    print "\n## `" space "` in `<" substr(header, length("include/") + 1) ">`\n"
    print "| name | bytes | meaning |\n| --- | --- | --- |"
  }
  bytes = sprintf("%02X %02X", family_number[word[6]], word[7])
  if (seen[bytes]++) { print FILENAME ": " word[4] " repeats " bytes > "/dev/stderr"; exit 1 }
  print "| `" word[4] "` | " bytes " |" meaning " |"
}

{ meaning = "" }

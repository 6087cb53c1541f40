# usage: awk -f guide_code.awk GUIDE.md
# Prints the guide's C++ blocks as one source file.

/^```$/ { in_code = 0 }
in_code { print }
/^```cpp$/ {
  if (!blocks++) print "#include <fstream>\n#include <iostream>\n#include <qorm/qorm.hpp>"
  print "#line " FNR + 1 " \"" FILENAME "\""
  in_code = 1
}

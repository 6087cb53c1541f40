# usage: awk -v language=LANGUAGE -f guide_code.awk GUIDE.md...
# Prints the guides' blocks of one language, cpp or c, as one source file. The C++ blocks are parts of a program, and
# get the headers that they share; the C blocks are a whole program, as a client of the C interface writes it.

/^```$/ { in_code = 0 }
in_code { print }
$0 == "```" language {
  if (language == "cpp" && !blocks++) print "#include <fstream>\n#include <iostream>\n#include <qorm/qorm.hpp>"
  print "#line " FNR + 1 " \"" FILENAME "\""
  in_code = 1
}

# The README installed for users: what the program is, how to run it, its keys, help topics of
# your own and the sound, taken from the project's README (which also holds the build notes).
#   cmake -DSOURCE=README.md -DOUTPUT=doc/README -P user_readme.cmake
file(READ "${SOURCE}" text)
function(section from to out)
  string(FIND "${text}" "${from}" a)
  string(FIND "${text}" "${to}" b)
  if(a EQUAL -1 OR b EQUAL -1 OR b LESS a)
    message(FATAL_ERROR "README: no part from '${from}' to '${to}'")
  endif()
  math(EXPR n "${b} - ${a}")
  string(SUBSTRING "${text}" ${a} ${n} part)
  set(${out} "${part}" PARENT_SCOPE)
endfunction()
section("# Warbalon" "## Run and test" intro)
section("## Keys" "## Benchmarks" keys)
file(WRITE "${OUTPUT}" "${intro}## Running

Type `warbalon` in a terminal of at least 80 x 25 (a larger one shows the screen centred);
`warbalon --help` says where it looks for its help file, and `man warbalon` tells the rest.

${keys}")

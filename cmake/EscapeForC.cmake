# Turns a CMake string into the body of a C string literal (backslashes and quotes escaped).
function(escape_for_c input out_var)
  string(REPLACE "\\" "\\\\" s "${input}")
  string(REPLACE "\"" "\\\"" s "${s}")
  set(${out_var} "${s}" PARENT_SCOPE)
endfunction()

# cmake -DINPUT=file -DOUTPUT=file [-DGROFF=groff] -P windows_text.cmake
# Writes OUTPUT: the text of INPUT with CR LF line ends. With GROFF, INPUT is a manual page,
# rendered by groff's man macros in its Windows text (register W: the console's keys, the
# commands of cmd and PowerShell, the files of the zip) without hyphenation, and written in
# ASCII alone, so that `type` shows it right in a console of any code page: the few other
# characters of the rendering become their usual ASCII spelling, and any other is an error.
if(GROFF)
  execute_process(COMMAND ${GROFF} -man -rW1 -rHY=0 -Tutf8 -P-cbou ${INPUT}
                  OUTPUT_VARIABLE text RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "groff failed on ${INPUT}")
  endif()
  string(REPLACE "°C" " deg C" text "${text}")
  string(REPLACE "  deg C" " deg C" text "${text}")
  foreach(pair IN ITEMS "°| deg" "—|--" "–|-" "−|-" "‐|-" "×|x" "·|*" "…|..." "µ|u" "‘|'" "’|'" "“|\"" "”|\"")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    string(REPLACE "${from}" "${to}" text "${text}")
  endforeach()
  string(REGEX MATCH "[^\t\n\r -~]" other "${text}")
  if(other)
    message(FATAL_ERROR "${INPUT}: the Windows text keeps a character beyond ASCII: '${other}'")
  endif()
else()
  file(READ ${INPUT} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")

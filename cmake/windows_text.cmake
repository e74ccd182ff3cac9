# cmake -DINPUT=file -DOUTPUT=file [-DGROFF=groff] -P windows_text.cmake
# Writes OUTPUT: the text of INPUT (rendered by groff's man macros as plain UTF-8 text when
# GROFF is given) with CR LF line ends.
if(GROFF)
  execute_process(COMMAND ${GROFF} -man -Tutf8 -P-cbou ${INPUT} OUTPUT_VARIABLE text RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "groff failed on ${INPUT}")
  endif()
else()
  file(READ ${INPUT} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")

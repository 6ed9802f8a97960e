# assemble_page.cmake: cmake -P script that writes the one-file page: page.html with its
# placeholders replaced, in order, by the style, the emscripten module (WebAssembly inlined)
# followed by the worker's script, the page's script and the version.
#   -DSOURCE_DIR=web/ -DMODULE=cartpatch_web.js -DVERSION=x.y.z -DOUTPUT=cartpatch.html
file(READ ${SOURCE_DIR}/page.html template)
file(READ ${SOURCE_DIR}/page.css style)
file(READ ${MODULE} module)
file(READ ${SOURCE_DIR}/worker.js worker)
file(READ ${SOURCE_DIR}/page.js script)
set(worker_text "${module}\n${worker}")

# The parts sit inside <style> and <script> elements, which the first "</" of their own
# closing tag would end early.
foreach(part style worker_text script)
  string(TOLOWER "${${part}}" lower)
  string(FIND "${lower}" "</style" style_end)
  string(FIND "${lower}" "</script" script_end)
  if(NOT style_end EQUAL -1 OR NOT script_end EQUAL -1)
    message(FATAL_ERROR "assemble_page: ${part} holds a closing tag")
  endif()
endforeach()

# The parts go in one after the other, so that text inside one part is never taken for a
# placeholder; the version, a plain number, may stand anywhere.
string(REPLACE "@CARTPATCH_VERSION@" "${VERSION}" template "${template}")
set(page "")
set(rest "${template}")
foreach(placeholder_part IN ITEMS "STYLE:style" "WORKER:worker_text" "SCRIPT:script")
  string(REPLACE ":" ";" pair "${placeholder_part}")
  list(GET pair 0 name)
  list(GET pair 1 part)
  set(placeholder "@CARTPATCH_${name}@")
  string(FIND "${rest}" "${placeholder}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "assemble_page: page.html lacks ${placeholder}")
  endif()
  string(SUBSTRING "${rest}" 0 ${at} before)
  string(LENGTH "${placeholder}" placeholder_length)
  math(EXPR after "${at} + ${placeholder_length}")
  string(SUBSTRING "${rest}" ${after} -1 rest)
  string(APPEND page "${before}${${part}}")
endforeach()
string(APPEND page "${rest}")
file(WRITE ${OUTPUT} "${page}")

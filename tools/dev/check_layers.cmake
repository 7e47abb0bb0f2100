# Fails when a file of one of the engine's folders includes a folder above
# its own. The folders from the bottom up; each may include itself and those
# below it, never the tools, tests or benchmarks, which stand above them all.
#
# usage: cmake -DROOT=<source tree> [-DSTAMP=<file touched on success>] -P check_layers.cmake
set(layers chess eval latent search engine uci)
if(NOT ROOT)
  message(FATAL_ERROR "check_layers.cmake: give the source tree as -DROOT=<folder>")
endif()
get_filename_component(ROOT ${ROOT} ABSOLUTE)

set(include_line "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/")
set(back_edges "")
set(rank 0)
foreach(layer ${layers})
  file(GLOB_RECURSE files ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp ${ROOT}/${layer}/*.S)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "${include_line}")
    foreach(line ${includes})
      string(REGEX MATCH "${include_line}" matched "${line}")
      list(FIND layers "${CMAKE_MATCH_1}" included_rank)
      if(included_rank EQUAL -1 OR included_rank GREATER rank)
        file(RELATIVE_PATH name ${ROOT} ${file})
        string(STRIP "${line}" line)
        list(APPEND back_edges "  ${name}: ${line}")
      endif()
    endforeach()
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

if(back_edges)
  list(JOIN back_edges "\n" text)
  list(JOIN layers ", " order)
  message(FATAL_ERROR "each folder may include only itself and the folders below it "
                      "(${order}, from the bottom up):\n${text}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()

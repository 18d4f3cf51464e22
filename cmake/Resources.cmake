# Content and resources.
#
# The content generator writes every picture, model and sound into
# ${SCUFFLER_CONTENT_DIR} and touches content.stamp when it is done. The
# resource compiler turns a resource script (id, type name, file) into an
# assembly file that embeds those files and a resource directory; the result
# is an object library linked into the module that owns the resources.

set(SCUFFLER_CONTENT_STAMP ${SCUFFLER_CONTENT_DIR}/content.stamp)

function(scuffler_content_rule)
  add_custom_command(
    OUTPUT ${SCUFFLER_CONTENT_STAMP}
    COMMAND contentgen ${SCUFFLER_CONTENT_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${SCUFFLER_CONTENT_STAMP}
    DEPENDS contentgen
    COMMENT "Generating content"
    VERBATIM)
  add_custom_target(content DEPENDS ${SCUFFLER_CONTENT_STAMP})
endfunction()

# scuffler_resources(<target> SCRIPT <file> SYMBOL <name> [BASE <dir>] [EXPORT])
# Makes an object library <target> holding the resources of <file>. File names
# in the script are relative to BASE (default: the content folder).
function(scuffler_resources target)
  cmake_parse_arguments(R "EXPORT" "SCRIPT;SYMBOL;BASE" "" ${ARGN})
  if(NOT R_BASE)
    set(R_BASE ${SCUFFLER_CONTENT_DIR})
  endif()
  if(WIN32)
    scuffler_windows_resources(${target} ${R_SCRIPT} ${R_BASE})
    return()
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}.S)
  set(flags)
  if(R_EXPORT)
    set(flags --export)
  endif()
  add_custom_command(
    OUTPUT ${out}
    COMMAND rescomp ${flags} --base ${R_BASE} --symbol ${R_SYMBOL} ${R_SCRIPT} ${out}
    DEPENDS rescomp ${R_SCRIPT} ${SCUFFLER_CONTENT_STAMP}
    COMMENT "Compiling resources ${R_SCRIPT}"
    VERBATIM)
  add_library(${target} OBJECT ${out})
endfunction()

# On Windows the resources are real Windows resources: the resource compiler
# writes a .res file, windres turns it into an object holding the resource
# section, and every module linking <target> gets that object. The symbol
# and export of the directory form have no use there.
function(scuffler_windows_resources target script base)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}.res)
  set(obj ${CMAKE_CURRENT_BINARY_DIR}/${target}.res.obj)
  add_custom_command(
    OUTPUT ${obj}
    COMMAND rescomp --res --base ${base} ${script} ${res}
    COMMAND ${CMAKE_RC_COMPILER} -J res -O coff -i ${res} -o ${obj}
    DEPENDS rescomp ${script} ${SCUFFLER_CONTENT_STAMP}
    COMMENT "Compiling Windows resources ${script}"
    VERBATIM)
  scuffler_resource_object_library(${target} ${obj})
endfunction()

# scuffler_resource_object_library(<target> <object>)
# Makes <target> hand the resource section in <object>, built by a custom
# command of this folder, to every module that links it: a resource object
# has no symbol for the linker to pull in, so it goes on the link line whole.
function(scuffler_resource_object_library target obj)
  add_custom_target(${target}_compile DEPENDS ${obj})
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE ${obj})
  add_dependencies(${target} ${target}_compile)
endfunction()

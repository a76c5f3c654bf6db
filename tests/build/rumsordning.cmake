# Fails when a unit includes a header of a room above its own. The rooms are
# the folders of core/ and the other source folders; each line of the order
# is one level, lowest first. A unit includes its own room and rooms of lower
# levels only; rooms on one level include none of each other. A folder that
# is not in the order fails too, so a new room gets its place here.
# Called with -DKALLKATALOG=<the source tree>.
set(ordning
  "core/toolbox"
  "core/data"
  "core/settings"
  "core/links"
  "core/serials core/templates core/users"
  "core/formkit core/print"
  "core/forms"
  "registers"
  "mail_intranet"
  "reports"
  "workflow"
  "app")

set(niva 0)
foreach(rad IN LISTS ordning)
  separate_arguments(rum UNIX_COMMAND "${rad}")
  foreach(r IN LISTS rum)
    string(REPLACE "/" "_" nyckel "${r}")
    set(niva_${nyckel} ${niva})
  endforeach()
  math(EXPR niva "${niva} + 1")
endforeach()

# The room of a path from the top of the tree: core/<room> or the folder.
function(hitta_rum sokvag utvar)
  if(sokvag MATCHES "^(core/[^/]+)/")
    set(${utvar} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(sokvag MATCHES "^([^/]+)/")
    set(${utvar} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${utvar} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE kallor RELATIVE ${KALLKATALOG}
  ${KALLKATALOG}/core/*.cpp ${KALLKATALOG}/core/*.h
  ${KALLKATALOG}/registers/*.cpp ${KALLKATALOG}/registers/*.h
  ${KALLKATALOG}/workflow/*.cpp ${KALLKATALOG}/workflow/*.h
  ${KALLKATALOG}/reports/*.cpp ${KALLKATALOG}/reports/*.h
  ${KALLKATALOG}/mail_intranet/*.cpp ${KALLKATALOG}/mail_intranet/*.h
  ${KALLKATALOG}/app/*.cpp ${KALLKATALOG}/app/*.h)

set(fel "")
set(antal 0)
foreach(kalla IN LISTS kallor)
  hitta_rum(${kalla} eget)
  string(REPLACE "/" "_" nyckel "${eget}")
  if(NOT DEFINED niva_${nyckel})
    string(APPEND fel "${kalla}: the room ${eget} has no place in the order\n")
    continue()
  endif()
  set(egen_niva ${niva_${nyckel}})
  # Indented includes and angled ones count too; an angled include whose
  # first folder is none of the tree's is a system header.
  file(STRINGS ${KALLKATALOG}/${kalla} rader REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(rad IN LISTS rader)
    if(rad MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(mal ${CMAKE_MATCH_1})
    elseif(rad MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(mal ${CMAKE_MATCH_1})
      if(NOT mal MATCHES "^(core|registers|workflow|reports|mail_intranet|app|tests)/")
        continue()
      endif()
    else()
      continue()
    endif()
    hitta_rum(${mal} dess)
    if(dess STREQUAL "" OR dess STREQUAL eget)
      continue()
    endif()
    math(EXPR antal "${antal} + 1")
    string(REPLACE "/" "_" nyckel "${dess}")
    if(NOT DEFINED niva_${nyckel})
      string(APPEND fel "${kalla}: ${rad} (the room ${dess} has no place in the order)\n")
    elseif(NOT niva_${nyckel} LESS egen_niva)
      string(APPEND fel "${kalla}: ${rad} (${eget} may not include ${dess})\n")
    endif()
  endforeach()
endforeach()
if(fel)
  message(FATAL_ERROR "Includes against the order of the rooms:\n${fel}")
endif()
message(STATUS "${antal} includes between rooms, each to a lower one")

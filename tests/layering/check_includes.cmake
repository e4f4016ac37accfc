# The house rules on includes, checked over the source tree:
#   engine/ never includes game/;
#   game/core/ is at the bottom of the game: it includes nothing of the game's other folders
#   (the entry point game/game.h, which only declares the registrations, aside);
#   game/combat/ and game/mission/ never include each other (what one needs of the other is an
#   interface in game/core/).
# Run as: cmake -DROOT=<repository> -P check_includes.cmake. Fails with every offending line.
if(NOT ROOT)
  message(FATAL_ERROR "check_includes: ROOT is not set")
endif()

# rule: <folder under ROOT>|<include prefix it must not use (a regex)>[|<prefix still allowed>]
set(rules
  "engine|game/"
  "game/core|game/[a-z_]+/|game/core/"
  "game/combat|game/mission/"
  "game/mission|game/combat/")

set(broken "")
foreach(rule ${rules})
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 banned)
  set(allowed "")
  list(LENGTH parts count)
  if(count GREATER 2)
    list(GET parts 2 allowed)
  endif()
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${banned}")
    foreach(line ${lines})
      if(allowed AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]${allowed}")
        continue()
      endif()
      file(RELATIVE_PATH rel "${ROOT}" "${source}")
      string(APPEND broken "\n  ${rel}: ${line}   (${folder}/ must not include ${banned})")
    endforeach()
  endforeach()
endforeach()

if(broken)
  message(FATAL_ERROR "includes that break the house rules:${broken}")
endif()
message(STATUS "includes follow the house rules")

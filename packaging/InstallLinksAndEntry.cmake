# Install-time part of the installation (see CMakeLists.txt): the links in PREFIX/bin, the
# menu entry naming the installed program, and the MIME and desktop databases.
# Set before: VORTEN_PROGRAMS, VORTEN_PROGRAMDIR, VORTEN_DESKTOP_TEMPLATE.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

file(MAKE_DIRECTORY "${root}/bin")
foreach(program IN LISTS VORTEN_PROGRAMS)
  message(STATUS "Installing: ${root}/bin/${program} -> ../${VORTEN_PROGRAMDIR}/${program}")
  file(CREATE_LINK "../${VORTEN_PROGRAMDIR}/${program}" "${root}/bin/${program}" SYMBOLIC)
endforeach()

# TryExec takes the path as it stands; Exec takes it quoted (it may hold blanks), with the
# characters that are special inside quotes escaped and a percent sign doubled.
set(program "${CMAKE_INSTALL_PREFIX}/bin/VORTEN2021")
string(REGEX REPLACE "([\\\"`$])" "\\\\\\1" quoted "${program}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
file(READ "${VORTEN_DESKTOP_TEMPLATE}" entry)
string(REPLACE "@VORTEN_EXEC@" "\"${quoted}\"" entry "${entry}")
string(REPLACE "@VORTEN_TRYEXEC@" "${program}" entry "${entry}")
message(STATUS "Installing: ${root}/share/applications/vorten2021.desktop")
file(WRITE "${root}/share/applications/vorten2021.desktop" "${entry}")

if("$ENV{DESTDIR}" STREQUAL "")
  find_program(VORTEN_UPDATE_MIME update-mime-database)
  if(VORTEN_UPDATE_MIME)
    # (Its note that a prefix outside XDG_DATA_DIRS is not searched is left out.)
    execute_process(COMMAND "${VORTEN_UPDATE_MIME}" "${root}/share/mime" RESULT_VARIABLE failed
                    ERROR_QUIET)
    if(failed)
      message(WARNING "update-mime-database ${root}/share/mime failed")
    endif()
  endif()
  find_program(VORTEN_UPDATE_DESKTOP update-desktop-database)
  if(VORTEN_UPDATE_DESKTOP)
    execute_process(COMMAND "${VORTEN_UPDATE_DESKTOP}" "${root}/share/applications")
  endif()
endif()

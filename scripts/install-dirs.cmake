# Run by the install before it copies anything: notes the directories it is about to create
# (those of DIRS that do not exist yet, with their missing parents), so that uninstall
# removes exactly those as well, once they are empty. The list sits beside the install's
# manifest and, like it, names paths without DESTDIR.
#   DIRS   the install's directories, relative to the prefix or absolute
#   BUILD  the build directory
if(CMAKE_INSTALL_COMPONENT)
    set(list "${BUILD}/install_dirs_${CMAKE_INSTALL_COMPONENT}.txt")
else()
    set(list "${BUILD}/install_dirs.txt")
endif()

set(created "")
if(EXISTS "${list}")
    file(STRINGS "${list}" created)  # an earlier install's, not yet uninstalled
endif()
foreach(dir IN LISTS DIRS)
    if(NOT IS_ABSOLUTE "${dir}")
        set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
    endif()
    while(NOT EXISTS "$ENV{DESTDIR}${dir}")
        list(APPEND created "${dir}")
        get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
endforeach()
list(REMOVE_DUPLICATES created)
list(JOIN created "\n" text)
file(WRITE "${list}" "${text}\n")

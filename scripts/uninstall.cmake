# Removes what the last install wrote: the files its manifest lists and the directories it
# created (install-dirs.cmake), those only when empty, all under the same DESTDIR.
#   cmake -D MANIFEST=build/install_manifest.txt -P scripts/uninstall.cmake
if(NOT MANIFEST)
    message(FATAL_ERROR "uninstall: give the manifest: -D MANIFEST=<build>/install_manifest.txt")
endif()
if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "uninstall: ${MANIFEST} not found: nothing was installed from this build")
endif()

file(STRINGS "${MANIFEST}" installed)
foreach(file IN LISTS installed)
    set(path "$ENV{DESTDIR}${file}")
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
        message(STATUS "Removing ${path}")
        file(REMOVE "${path}")
        if(EXISTS "${path}" OR IS_SYMLINK "${path}")
            message(FATAL_ERROR "uninstall: cannot remove ${path}")
        endif()
    else()
        message(STATUS "Already gone: ${path}")
    endif()
endforeach()

string(REPLACE "install_manifest" "install_dirs" dirs_list "${MANIFEST}")
if(EXISTS "${dirs_list}" AND NOT dirs_list STREQUAL MANIFEST)
    file(STRINGS "${dirs_list}" created)
    # Deepest first: a parent empties only when its children are gone.
    list(SORT created ORDER DESCENDING)
    foreach(dir IN LISTS created)
        set(path "$ENV{DESTDIR}${dir}")
        file(GLOB left LIST_DIRECTORIES true "${path}/*")  # hidden entries too
        if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}" AND NOT left)
            message(STATUS "Removing ${path}/")
            file(REMOVE_RECURSE "${path}")  # empty, as just seen
        endif()
    endforeach()
    file(REMOVE "${dirs_list}")
endif()

# install_man_page.cmake — run by `cmake --install` (and by cpack) to install
# the man page with the names of this installation: the documentation
# folder of the prefix it is installed to (the page names
# /usr/share/doc/vorlix, the package's) and the maintainer set at configure
# time (the page names the default one). Given: vorlix_page (the page in
# the tree), vorlix_page_out (where the finished page is written first),
# vorlix_docdir and vorlix_mandir (relative to the prefix),
# vorlix_default_maintainer and vorlix_maintainer ("Name <address>").
file(READ "${vorlix_page}" page)
if(IS_ABSOLUTE "${vorlix_docdir}")
  set(docdir "${vorlix_docdir}")
else()
  set(docdir "${CMAKE_INSTALL_PREFIX}/${vorlix_docdir}")
endif()
# The folder as roff text: a backslash and a hyphen written as roff writes them.
string(REPLACE "\\" "\\e" docdir "${docdir}")
string(REPLACE "-" "\\-" docdir "${docdir}")
string(REPLACE "/usr/share/doc/vorlix" "${docdir}" page "${page}")
string(REGEX REPLACE "^(.+) <(.+)>$" "\\1" default_name "${vorlix_default_maintainer}")
string(REGEX REPLACE "^(.+) <(.+)>$" "\\2" default_address "${vorlix_default_maintainer}")
string(REGEX REPLACE "^(.+) <(.+)>$" "\\1" name "${vorlix_maintainer}")
string(REGEX REPLACE "^(.+) <(.+)>$" "\\2" address "${vorlix_maintainer}")
string(REPLACE ".MT ${default_address}\n${default_name}\n" ".MT ${address}\n${name}\n" page "${page}")
file(WRITE "${vorlix_page_out}" "${page}")
if(IS_ABSOLUTE "${vorlix_mandir}")
  set(mandir "${vorlix_mandir}")
else()
  set(mandir "${CMAKE_INSTALL_PREFIX}/${vorlix_mandir}")
endif()
file(INSTALL "${vorlix_page_out}" DESTINATION "${mandir}/man1")

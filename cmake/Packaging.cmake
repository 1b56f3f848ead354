# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `make package` (top folder) or `cpack -G DEB` in the
# build folder packs what `cmake --install` installs, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mondparallaxe)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Mondparallaxe-Projekt")
set(CPACK_PACKAGE_CONTACT "Mondparallaxe-Projekt <mondparallaxe@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Parallaxe des Mondes aus drei Messungen (Unterricht)")
set(CPACK_PACKAGE_DESCRIPTION
"Ein Programm für den Unterricht zur Parallaxe des Mondes. Aus Beobachtungsort,
Bezugsintervall und drei gemessenen Mondpositionen berechnet es die Bahn des
Mondes vom Erdmittelpunkt und vom Beobachtungsort aus und vergleicht zwei
Interpolationen mit dem wahren parallaktischen Effekt, in zwei
bildschirmfüllenden Diagrammen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# mondparallaxe_<version>_<arch>.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from what the program links; the fonts that stand in for "Courier"
# and the fixed-pitch fallback are no library, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-urw-base35, fonts-dejavu-core")

include(CPack)

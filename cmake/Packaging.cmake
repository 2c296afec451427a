# The Debian package: what `cpack` builds from the install rules (scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trimbol)
set(CPACK_PACKAGE_VENDOR "The Trimbol developers")
set(CPACK_PACKAGE_CONTACT "The Trimbol developers <developers@trimbol.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "planar crank linkage animation for kinematics classes")
# CONCAT joins the lines as they are; a list would lose the text's own semicolons.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Trimbol animates a planar linkage driven by a rotating crank. The user types\n"
    "the link lengths and two ground pivots, starts the crank, and it turns one\n"
    "degree per tick while the window shows the angles Fi, Psi, Ksi and Tetta and\n"
    "the slider distance Lt, and draws the mechanism over a grid.\n"
    ".\n"
    "The command trimbol-table prints the same values tick by tick as CSV;\n"
    "trimbol-render draws the frames as PNG, animated GIF or SVG pictures;\n"
    "trimbol-plot charts the values against the crank step as SVG, PNG or PDF.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://trimbol.org/)
# The libraries actually linked, found by dpkg-shlibdeps; the window also needs Qt's X11
# platform plugin, which no library links to.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, libgl1-mesa-dri")
include(CPack)

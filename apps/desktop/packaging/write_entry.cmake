# Run at install time: fills a desktop entry template with the installed executable's full path.
# Needs KOVA_TEMPLATE, KOVA_OUTPUT and KOVA_BINDIR; CMAKE_INSTALL_PREFIX is the final prefix.
set(KOVA_EXEC "${CMAKE_INSTALL_PREFIX}/${KOVA_BINDIR}/kova")
# Exec lines give blanks, quotes and % their own meanings; a plain path needs no quoting.
if(NOT KOVA_EXEC MATCHES "^[A-Za-z0-9_./+-]+$")
  message(FATAL_ERROR "The install prefix may hold only letters, digits and _ . / + -, "
                      "so the menu entry can name the executable: ${CMAKE_INSTALL_PREFIX}")
endif()
configure_file("${KOVA_TEMPLATE}" "${KOVA_OUTPUT}" @ONLY)

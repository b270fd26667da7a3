# The locales the tests try the program in, made with localedef into the build folder so the
# machine's own locales stay as they are. A test (or a script it starts) uses one by setting
# LOCPATH to the folder and LANG or LC_ALL to the name ("de_DE.UTF-8"); C++ tests get the folder
# as TIDEMARK_TEST_LOCALES. Each locale is made only while it is missing, so a rebuild costs
# nothing.
set(TIDEMARK_TEST_LOCALES ${CMAKE_BINARY_DIR}/test-locales)
set(_test_locale_files)
# Decimal commas (de_DE, fr_FR, tr_TR), the dotless i (tr_TR) and a multibyte language (ja_JP);
# dates month first (en_US) and day first (en_GB); languages whose digits are not 0-9
# (Arabic-Indic in ar_EG, Persian in fa_IR, Bengali in bn_BD, Myanmar in my_MM, Devanagari in
# mr_IN and ne_NP).
foreach(_language de_DE fr_FR tr_TR ja_JP en_US en_GB ar_EG fa_IR bn_BD my_MM mr_IN ne_NP)
  set(_folder ${TIDEMARK_TEST_LOCALES}/${_language}.UTF-8)
  add_custom_command(OUTPUT ${_folder}/LC_CTYPE
    COMMAND ${CMAKE_COMMAND} -DLANGUAGE=${_language} -DFOLDER=${_folder}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/locales/MakeLocale.cmake
    COMMENT "Making the test locale ${_language}.UTF-8"
    VERBATIM)
  list(APPEND _test_locale_files ${_folder}/LC_CTYPE)
endforeach()
add_custom_target(test_locales ALL DEPENDS ${_test_locale_files})

# What every host's test build shares (tests/CMakeLists.txt, tests/windows/CMakeLists.txt): the
# test doubles and main, and the unit and scenario tests that need no POSIX host.
set(tests ${CMAKE_CURRENT_LIST_DIR})

# The test doubles of the host's services, for tests only; tests see every layer. Every test
# program's main is GoogleTest's, with --rewrite-pictures.
add_library(warbalon_test_support STATIC
  ${tests}/support/fake_clock.cpp
  ${tests}/support/fake_files.cpp
  ${tests}/support/fake_terminal.cpp
  ${tests}/support/screen_picture.cpp
  ${tests}/support/tone_measure.cpp)
target_include_directories(warbalon_test_support PUBLIC ${CMAKE_SOURCE_DIR}/src ${tests}/support)
target_link_libraries(warbalon_test_support PUBLIC warbalon_app GTest::gtest)
add_library(warbalon_test_main OBJECT ${tests}/support/test_main.cpp)
target_link_libraries(warbalon_test_main PUBLIC warbalon_test_support)

set(WARBALON_UNIT_TESTS
  ${tests}/unit/form_test.cpp
  ${tests}/unit/browse_list_test.cpp
  ${tests}/unit/command_line_test.cpp
  ${tests}/unit/glyphs_test.cpp
  ${tests}/unit/integer_field_test.cpp
  ${tests}/unit/list_field_test.cpp
  ${tests}/unit/option_group_test.cpp
  ${tests}/unit/input_parser_test.cpp
  ${tests}/unit/pad_centre_test.cpp
  ${tests}/unit/pick_list_test.cpp
  ${tests}/unit/popup_menu_test.cpp
  ${tests}/unit/random_test.cpp
  ${tests}/unit/renderer_test.cpp
  ${tests}/unit/screen_picture_test.cpp
  ${tests}/unit/scroll_bar_test.cpp
  ${tests}/unit/square_wave_test.cpp
  ${tests}/unit/tone_stream_test.cpp
  ${tests}/unit/window_test.cpp
  ${tests}/unit/text_screen_test.cpp)

set(WARBALON_SCENARIO_TESTS
  ${tests}/scenario/harness.cpp
  ${tests}/scenario/random_input_test.cpp
  ${tests}/scenario/help_test.cpp
  ${tests}/scenario/annoyances_test.cpp
  ${tests}/scenario/calling_run_test.cpp
  ${tests}/scenario/message_box_test.cpp
  ${tests}/scenario/options_dialog_test.cpp
  ${tests}/scenario/main_menu_test.cpp
  ${tests}/scenario/startup_test.cpp
  ${tests}/scenario/select_birds_test.cpp
  ${tests}/scenario/console_test.cpp)

# The widget layer: toolbar, text fields, control helpers, icons, pick list.
if(TARGET rc_outside_ui)
  rc_test(tst_ui SOURCES tst_ui.cpp LIBS rc_outside_ui)
endif()

# The ranking window, driven through its real widgets.
if(TARGET rc_window)
  rc_test(tst_ventana SOURCES tst_ventana.cpp LIBS rc_window rc_esquema Qt6::Sql Qt6::Widgets)
endif()

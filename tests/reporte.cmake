# The report component: templates, selection, layout, outputs (PDF, PNG, CSV, preview).
if(TARGET rc_reporte)
  rc_test(tst_reporte SOURCES tst_reporte.cpp LIBS rc_reporte_ui Qt6::Sql Qt6::Widgets)
endif()

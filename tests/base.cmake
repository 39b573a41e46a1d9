# Start-up, configuration, error convention, data access and schema upkeep.
rc_test(tst_base SOURCES tst_base.cpp LIBS rc_esquema rc_startup rc_outside Qt6::Sql)

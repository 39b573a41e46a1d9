# The ranking run.
rc_test(tst_ranking SOURCES tst_ranking.cpp tst_ranking_fixture.h
        LIBS rc_ranking rc_esquema Qt6::Sql)
rc_test(tst_ranking_diferencial SOURCES tst_ranking_diferencial.cpp tst_ranking_fixture.h
        LIBS rc_ranking rc_esquema Qt6::Sql)

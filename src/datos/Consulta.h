#pragma once
// The pick-list lookup: runs a query and lets the user pick one of its rows.
#include <QString>
#include <QStringList>
#include <QVariant>

class Consulta {
public:
    static Consulta& instancia();
    QString CadenaConexion, ArchivoConfiguracion;
    bool Activa = false;
    // The columns whose value the caller wants back (the first one is used).
    QStringList Campos;
    // Shows the rows of `sql` (on the shared connection); afterwards Valor()
    // holds the picked row's value of the first column of `campos`, or is empty.
    void Muestra(const QString& sql, const QStringList& campos, const QString& titulo = QStringLiteral("Consulta"));
    QVariant Valor() const { return valor_; }

private:
    QVariant valor_;
};

namespace Planilla {
// Shows a table's rows as a read-only sheet.
void Muestra(const QString& tabla, const QString& titulo);
}

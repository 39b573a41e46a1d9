#pragma once
// The voucher types of a stored ranking definition. The column Comprobantes
// keeps them as quoted codes separated by commas ('A1','NC','FC'); the run
// reads them back into a list and binds each code on its own.
#include <QString>
#include <QStringList>
#include <optional>

namespace Comprobantes {

// The codes of a stored list, in order, right-trimmed (the server ignores
// trailing blanks when it compares). Blanks around the commas are tolerated.
// An empty list, a missing quote, an apostrophe inside a code, an empty code
// or anything between the items but a comma gives nullopt and, when `motivo`
// is given, a Spanish description of the fault.
std::optional<QStringList> lee(const QString& texto, QString* motivo = nullptr);

// The stored form of a list of codes: 'A1','NC'.
QString texto(const QStringList& codigos);

}  // namespace Comprobantes

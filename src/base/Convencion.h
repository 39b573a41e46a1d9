#pragma once
// The retry / ignore / abort convention: a procedure runs its steps through
// a Procedimiento; a failing step asks the error dialog (or the procedure's
// own decider) and then runs again (4), is skipped (5) or leaves the
// procedure (any other answer: Abandono is thrown, the procedure catches it
// at its top and returns its empty result).
#include "base/ErrorRC.h"
#include <QString>
#include <functional>

struct Abandono {
    int respuesta = 3;
};

class Procedimiento {
public:
    using Decisor = std::function<int(const ErrorRC&)>;
    // `nombre` is the text shown by the error dialog. A decider replaces the
    // dialog (it returns 3, 4 or 5; it may show messages of its own).
    explicit Procedimiento(QString nombre, Decisor decisor = {});
    // Runs one step. Returns true when it succeeded, false when it failed and
    // the answer was ignore; throws Abandono on abort.
    bool paso(const std::function<void()>& f);
    const QString& nombre() const { return nombre_; }

private:
    QString nombre_;
    Decisor decisor_;
};

// The quiet form: a failing step is skipped without a message.
// Returns true when the step succeeded.
bool pasoSilencioso(const std::function<void()>& f);

#pragma once
#include <QValidator>

namespace velm {

// Accepts only characters that Windows-1252 can hold and no control
// characters, so nothing typed is ever replaced when it is written to a file.
class ValidateurCp1252 final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

} // namespace velm

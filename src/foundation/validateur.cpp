#include "foundation/validateur.h"

#include "platform/codepage.h"

namespace velm {

QValidator::State ValidateurCp1252::validate(QString &input, int &) const
{
    for (QChar c : input) {
        if (c.category() == QChar::Other_Control || unicodeToCp1252(c.unicode()) < 0)
            return Invalid;
    }
    return Acceptable;
}

} // namespace velm

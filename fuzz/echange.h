// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every exchange reader must give on any bytes: one gap mark in the
// text per answer, and once fitted, exercises the window accepts, within the
// gap limit, in characters a VELM file holds.
#include "exercise/echange.h"
#include "platform/codepage.h"

#include <cstdlib>

inline void verifier_import(const velm::Import &import)
{
    for (const velm::ExerciceLu &lu : import.exercices) {
        if (lu.texte.count(QChar(velm::kMarqueTrou)) != lu.reponses.size())
            std::abort();
        for (const velm::ExerciceEdite &x : velm::ajuster(lu, true).parties) {
            velm::DefautExercice defaut;
            const QList<velm::Trou> trous = velm::relever_trous(x.texte, &defaut);
            if (defaut != velm::DefautExercice::Aucun || trous.size() > velm::kTrousMax
                || !velm::representableInCp1252(x.titre + x.texte + x.aide) || x.titre.contains(u'\n'))
                std::abort();
        }
    }
}

inline QByteArrayView octets(const uint8_t *data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size));
}

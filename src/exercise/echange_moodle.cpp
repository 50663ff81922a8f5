// SPDX-License-Identifier: GPL-3.0-or-later
// Moodle XML: one cloze question per exercise, gaps in the embedded answers
// syntax {1:SHORTANSWER_C:=answer}. Only Qt's stream reader and writer
// touch the XML; a file with a document type declaration is refused before
// any of it is used, so no entity but the five predefined ones is expanded.
#include "exercise/echange.h"
#include "exercise/echange_interne.h"
#include "foundation/global.h"

#include <QRegularExpression>
#include <algorithm>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace velm {

using namespace echange;

namespace {

constexpr QChar kMarque = QChar(kMarqueTrou);

bool type_reponse_courte(QStringView type)
{
    static const QStringList kCourts = {QStringLiteral("SHORTANSWER"), QStringLiteral("SA"), QStringLiteral("MW"),
                                        QStringLiteral("SHORTANSWER_C"), QStringLiteral("SAC"), QStringLiteral("MWC")};
    return kCourts.contains(type);
}

bool type_cloze(QStringView type)
{
    static const QStringList kAutres = {
        QStringLiteral("NUMERICAL"),       QStringLiteral("NM"),          QStringLiteral("MULTICHOICE"),
        QStringLiteral("MC"),              QStringLiteral("MULTICHOICE_V"), QStringLiteral("MCV"),
        QStringLiteral("MULTICHOICE_H"),   QStringLiteral("MCH"),         QStringLiteral("MULTICHOICE_S"),
        QStringLiteral("MCS"),             QStringLiteral("MULTICHOICE_VS"), QStringLiteral("MCVS"),
        QStringLiteral("MULTICHOICE_HS"),  QStringLiteral("MCHS"),        QStringLiteral("MULTIRESPONSE"),
        QStringLiteral("MR"),              QStringLiteral("MULTIRESPONSE_H"), QStringLiteral("MRH"),
        QStringLiteral("MULTIRESPONSE_S"), QStringLiteral("MRS"),         QStringLiteral("MULTIRESPONSE_HS"),
        QStringLiteral("MRHS")};
    return type_reponse_courte(type) || kAutres.contains(type);
}

// The position of the first unescaped `c` from `de`, or -1.
qsizetype chercher(QStringView s, qsizetype de, QChar c)
{
    for (qsizetype i = de; i < s.size(); ++i) {
        if (s[i] == u'\\')
            ++i;
        else if (s[i] == c)
            return i;
    }
    return -1;
}

// An answer's text with its escapes decoded; `joker` tells whether it holds
// a "*" that was not escaped.
QString sans_echappements(QStringView s, bool *joker)
{
    QString t;
    t.reserve(s.size());
    qsizetype debut = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'*') {
            *joker = true;
        } else if (s[i] == u'\\' && i + 1 < s.size() && QStringView(u"}#~*/\"\\{").contains(s[i + 1])) {
            t += s.sliced(debut, i - debut);
            debut = ++i;
        }
    }
    t += s.sliced(debut);
    return t;
}

struct Question {
    QString type;
    QString titre;
    QString texte;
    bool texte_html = true;
    QString aide;
    bool aide_html = true;
    struct Reponse {
        double fraction = 0;
        QString texte;
        QString retour;
    };
    QList<Reponse> reponses;
    QStringList options;
};

bool format_html(const QXmlStreamReader &x)
{
    const QStringView f = x.attributes().value(QStringLiteral("format"));
    return f.isEmpty() || f == u"html" || f == u"moodle_auto_format";
}

// Reads up to the question's end tag; false when the XML ended or broke
// first, or declared entities.
bool lire_question(QXmlStreamReader &x, Question &q)
{
    q.type = x.attributes().value(QStringLiteral("type")).toString();
    QStringList chemin;
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::StartElement:
            chemin << x.name().toString();
            if (chemin.size() == 1 && chemin[0] == u"questiontext")
                q.texte_html = format_html(x);
            else if (chemin.size() == 1 && chemin[0] == u"generalfeedback")
                q.aide_html = format_html(x);
            else if (chemin.size() == 1 && chemin[0] == u"answer")
                q.reponses.append({x.attributes().value(QStringLiteral("fraction")).toDouble(), {}, {}});
            break;
        case QXmlStreamReader::EndElement:
            if (chemin.isEmpty())
                return true;
            chemin.removeLast();
            break;
        case QXmlStreamReader::Characters: {
            // The layout between elements says nothing.
            if (chemin.size() < 2 || x.isWhitespace())
                break;
            const QString p = chemin.join(u'/');
            if (p == u"name/text")
                q.titre += x.text();
            else if (p == u"questiontext/text")
                q.texte += x.text();
            else if (p == u"generalfeedback/text")
                q.aide += x.text();
            else if (p == u"answer/text" && !q.reponses.isEmpty())
                q.reponses.last().texte += x.text();
            else if (p == u"answer/feedback/text" && !q.reponses.isEmpty())
                q.reponses.last().retour += x.text();
            break;
        }
        case QXmlStreamReader::Comment: {
            // The display options of a VELM exercise, as its writer left them.
            const QStringView c = x.text().trimmed();
            if (c.startsWith(u"VELM "))
                q.options = c.sliced(5).toString().split(u' ', Qt::SkipEmptyParts);
            break;
        }
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return false;
        default:
            break;
        }
    }
    return false;
}

// The alternatives of one embedded answer, "=a#fb~%50%b~c".
QList<Alternative> alternatives_cloze(QStringView corps, bool numerique, bool courte, int trou, Pertes &pertes)
{
    QList<Alternative> alternatives;
    alternatives.reserve(4);
    bool joker = false;
    QStringList tolerances;
    for (qsizetype debut = 0; debut <= corps.size();) {
        qsizetype fin = chercher(corps, debut, u'~');
        if (fin < 0)
            fin = corps.size();
        QStringView alt = corps.sliced(debut, fin - debut);
        debut = fin + 1;
        Alternative a;
        if (alt.startsWith(u'=')) {
            a.poids = 100;
            alt = alt.sliced(1);
        } else if (alt.startsWith(u'%')) {
            const qsizetype f = alt.indexOf(u'%', 1);
            if (f > 0) {
                a.poids = alt.sliced(1, f - 1).toDouble();
                alt = alt.sliced(f + 1);
            }
        }
        const qsizetype diese = chercher(alt, 0, u'#');
        if (diese >= 0) {
            // Only whether there is one counts: it is reported, not kept.
            if (!alt.sliced(diese + 1).trimmed().isEmpty())
                a.retour = QStringLiteral("#");
            alt = alt.first(diese);
        }
        bool etoile = false;
        QString texte = sans_echappements(alt, &etoile);
        if (texte.contains(u'<') || texte.contains(u'&'))
            texte = html_en_texte(texte);
        if (courte)
            joker = joker || etoile;
        if (numerique) {
            const qsizetype deux_points = texte.indexOf(u':');
            if (deux_points >= 0) {
                tolerances += texte.sliced(deux_points + 1);
                texte.truncate(deux_points);
            }
        }
        a.texte = std::move(texte);
        if (!alt.isEmpty() || a.poids > 0)
            alternatives.append(std::move(a));
    }
    if (!tolerances.isEmpty())
        pertes.noter(669, trou, tolerances.join(QStringLiteral(", ")));
    if (joker)
        pertes.noter(670, trou);
    return alternatives;
}

// The end of an embedded answer's head "{1:TYPE:" at `p`, with its type;
// -1 when no embedded answer starts there.
qsizetype entete_cloze(QStringView s, qsizetype p, QStringView *type)
{
    qsizetype i = p + 1;
    while (i < s.size() && s[i].isDigit())
        ++i;
    if (i >= s.size() || s[i] != u':')
        return -1;
    const qsizetype debut = ++i;
    while (i < s.size() && (s[i].unicode() == u'_' || (s[i] >= u'A' && s[i] <= u'Z')))
        ++i;
    if (i >= s.size() || s[i] != u':' || !type_cloze(s.sliced(debut, i - debut)))
        return -1;
    *type = s.sliced(debut, i - debut);
    return i + 1;
}

// A cloze question's text: each embedded answer becomes a gap.
bool lire_cloze(const Question &q, const QString &nom, ExerciceLu &lu, QList<Remarque> &remarques)
{
    QString source = q.texte;
    source.remove(kMarque);
    QString avec_marques;
    avec_marques.reserve(source.size());
    QStringList reponses;
    Pertes pertes;
    qsizetype apres = 0;
    for (qsizetype p = source.indexOf(u'{'); p >= 0; p = source.indexOf(u'{', p + 1)) {
        QStringView type;
        const qsizetype corps = entete_cloze(source, p, &type);
        if (corps < 0)
            continue;
        const qsizetype fin = chercher(source, corps, u'}');
        if (fin < 0)
            break;
        const int trou = int(reponses.size()) + 1;
        const std::optional<QString> reponse =
            reponse_du_trou(alternatives_cloze(QStringView(source).sliced(corps, fin - corps),
                                               type == u"NUMERICAL" || type == u"NM", type_reponse_courte(type),
                                               trou, pertes),
                            trou, pertes);
        if (!reponse) {
            remarques.append({nom, 673, {QString::number(trou)}});
            return false;
        }
        reponses += *reponse;
        avec_marques += QStringView(source).sliced(apres, p - apres);
        avec_marques += kMarque;
        apres = fin + 1;
        p = fin;
    }
    avec_marques += QStringView(source).sliced(apres);
    const QString texte = q.texte_html ? html_en_texte(avec_marques) : avec_marques;
    lu.morceaux = texte.split(kMarque);
    lu.reponses = reponses;
    pertes.rapporter(nom, remarques);
    return true;
}

// A short-answer question whose text holds one blank "_____".
bool lire_reponse_courte(const Question &q, const QString &nom, ExerciceLu &lu, QList<Remarque> &remarques)
{
    static const QRegularExpression kBlanc(QStringLiteral("_{3,}"));
    const QString texte = q.texte_html ? html_en_texte(q.texte) : q.texte;
    QRegularExpressionMatchIterator blancs = kBlanc.globalMatch(texte);
    if (!blancs.hasNext()) {
        remarques.append({nom, 679, {}});
        return false;
    }
    const QRegularExpressionMatch blanc = blancs.next();
    if (blancs.hasNext()) {
        remarques.append({nom, 679, {}});
        return false;
    }
    QList<Alternative> alternatives;
    bool joker = false;
    for (const Question::Reponse &r : q.reponses) {
        joker = joker || r.texte.contains(u'*');
        alternatives.append({r.texte, r.fraction, html_en_texte(r.retour)});
    }
    Pertes pertes;
    if (joker)
        pertes.noter(670, 1);
    const std::optional<QString> reponse = reponse_du_trou(alternatives, 1, pertes);
    if (!reponse) {
        remarques.append({nom, 673, {QStringLiteral("1")}});
        return false;
    }
    pertes.rapporter(nom, remarques);
    lu.morceaux = {texte.first(blanc.capturedStart()), texte.sliced(blanc.capturedEnd())};
    lu.reponses = {*reponse};
    return true;
}

} // namespace

Import lire_moodle(QByteArrayView octets)
{
    Import import;
    QXmlStreamReader x(QByteArray::fromRawData(octets.data(), octets.size()));
    int numero = 0;
    bool entites = false;
    while (!x.atEnd() && !entites) {
        const QXmlStreamReader::TokenType t = x.readNext();
        if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference) {
            entites = true;
        } else if (t == QXmlStreamReader::StartElement && x.name() == u"question") {
            Question q;
            if (!lire_question(x, q)) {
                entites = !x.hasError();
                break;
            }
            if (q.type == u"category")
                continue;
            ++numero;
            const QString nom = nom_question(q.titre, numero);
            ExerciceLu lu;
            lu.titre = q.titre.trimmed();
            lu.options = q.options;
            QList<Remarque> remarques;
            bool garder = false;
            if (q.type == u"cloze")
                garder = lire_cloze(q, nom, lu, remarques);
            else if (q.type == u"shortanswer")
                garder = lire_reponse_courte(q, nom, lu, remarques);
            else
                remarques.append({nom, 672, {q.type}});
            if (garder) {
                lu.aide = q.aide_html ? html_en_texte(q.aide) : q.aide;
                import.exercices.append(lu);
            }
            import.remarques += remarques;
        }
    }
    if (entites)
        import.remarques.append({QString(), 681, {}});
    else if (x.hasError())
        import.remarques.append(
            {QString(), 680, {QString::number(x.lineNumber()), QString::number(x.columnNumber())}});
    else if (import.exercices.isEmpty() && import.remarques.isEmpty())
        import.remarques.append({QString(), 688, {}});
    return import;
}

QByteArray ecrire_moodle(const QList<ExerciceEdite> &exercices, QList<Remarque> *ecartes)
{
    QByteArray octets;
    QXmlStreamWriter w(&octets);
    // One line per element: the file is read by people too.
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(0);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("quiz"));
    QString html, aide;
    for (const ExerciceEdite &x : exercices) {
        const QString nom = nom_question(x.titre, 1);
        DefautExercice defaut = DefautExercice::Aucun;
        const QList<Trou> trous = relever_trous(x.texte, &defaut);
        if (defaut != DefautExercice::Aucun) {
            ecartes->append({nom, refus_de(defaut), {}});
            continue;
        }
        // The text straight from the exercise's own, each gap as an embedded
        // answer.
        const QStringView texte(x.texte);
        html.clear();
        qsizetype apres = 0;
        bool tilde = false;
        for (qsizetype i = 0; i < trous.size() && !tilde; ++i) {
            const Trou &t = trous[i];
            const QStringView r = texte.sliced(t.ouvre + 1, t.ferme - t.ouvre - 1);
            if (r.contains(u'~')) {
                // Moodle reads "\~" back as "~" in some places and not in others.
                ecartes->append({nom, 652, {QString::number(i + 1), QStringLiteral("~")}});
                tilde = true;
                break;
            }
            ajouter_html(html, texte.sliced(apres, t.ouvre - apres));
            html += QLatin1StringView("{1:SHORTANSWER_C:=");
            const auto special = [](QChar c) {
                return c == u'}' || c == u'#' || c == u'*' || c == u'\\' || c == u'&' || c == u'<' || c == u'>'
                       || c == u'\r' || c == u'\n';
            };
            if (std::none_of(r.begin(), r.end(), special)) {
                html += r;
            } else {
                for (QChar c : r) {
                    if (c == u'}' || c == u'#' || c == u'*' || c == u'\\')
                        html += u'\\';
                    if (c == u'&' || c == u'<' || c == u'>' || c == u'\r' || c == u'\n')
                        ajouter_html(html, QStringView(&c, 1));
                    else
                        html += c;
                }
            }
            html += u'}';
            apres = t.ferme + 1;
        }
        if (tilde)
            continue;
        ajouter_html(html, texte.sliced(apres));
        w.writeStartElement(QStringLiteral("question"));
        w.writeAttribute(QStringLiteral("type"), QStringLiteral("cloze"));
        w.writeComment(QStringLiteral(" VELM %1 ").arg(lignes_options(x).join(u' ')));
        w.writeStartElement(QStringLiteral("name"));
        w.writeTextElement(QStringLiteral("text"), x.titre);
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("questiontext"));
        w.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
        w.writeStartElement(QStringLiteral("text"));
        w.writeCDATA(html);
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("generalfeedback"));
        w.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
        w.writeStartElement(QStringLiteral("text"));
        aide.clear();
        if (!sans_espaces(x.aide).isEmpty())
            ajouter_html(aide, x.aide);
        w.writeCDATA(aide);
        w.writeEndElement();
        w.writeEndElement();
        w.writeTextElement(QStringLiteral("penalty"), QStringLiteral("0.3333333"));
        w.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return octets;
}

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
// Moodle XML: one cloze question per exercise, gaps in the embedded answers
// syntax {1:SHORTANSWER_C:=answer}. Only Qt's stream reader and writer
// touch the XML; a file with a document type declaration is refused before
// any of it is used, so no entity but the five predefined ones is expanded.
#include "exercise/echange.h"
#include "exercise/echange_interne.h"
#include "foundation/global.h"

#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace velm {

using namespace echange;

namespace {

// The gap mark of an exercise's text. Marks already in a question's text are removed before gaps
// are read, so each one that remains is a gap.
constexpr QChar kMarque = QChar(kMarqueTrou);

// What an embedded answer's type tells the reader.
enum class Genre { Aucun, Courte, Numerique, Choix };

// Matches an embedded answer's type, by full name or short form, exactly and case-sensitively.
// Anything else is Aucun, and entete_cloze then leaves the braces as plain text.
Genre genre_cloze(QStringView type)
{
    struct Type {
        QStringView nom;
        Genre genre;
    };
    static constexpr Type kTypes[] = {
        {u"SHORTANSWER", Genre::Courte},     {u"SA", Genre::Courte},           {u"MW", Genre::Courte},
        {u"SHORTANSWER_C", Genre::Courte},   {u"SAC", Genre::Courte},          {u"MWC", Genre::Courte},
        {u"NUMERICAL", Genre::Numerique},    {u"NM", Genre::Numerique},        {u"MULTICHOICE", Genre::Choix},
        {u"MC", Genre::Choix},               {u"MULTICHOICE_V", Genre::Choix}, {u"MCV", Genre::Choix},
        {u"MULTICHOICE_H", Genre::Choix},    {u"MCH", Genre::Choix},           {u"MULTICHOICE_S", Genre::Choix},
        {u"MCS", Genre::Choix},              {u"MULTICHOICE_VS", Genre::Choix}, {u"MCVS", Genre::Choix},
        {u"MULTICHOICE_HS", Genre::Choix},   {u"MCHS", Genre::Choix},          {u"MULTIRESPONSE", Genre::Choix},
        {u"MR", Genre::Choix},               {u"MULTIRESPONSE_H", Genre::Choix}, {u"MRH", Genre::Choix},
        {u"MULTIRESPONSE_S", Genre::Choix},  {u"MRS", Genre::Choix},           {u"MULTIRESPONSE_HS", Genre::Choix},
        {u"MRHS", Genre::Choix}};
    for (const Type &t : kTypes) {
        if (t.nom == type)
            return t.genre;
    }
    return Genre::Aucun;
}

// An answer's text with its escapes decoded, kept in `tampon` when they
// change it; `joker` tells whether it holds a "*" that was not escaped,
// `html` whether it holds "<" or "&".
QStringView sans_echappements(QStringView s, bool *joker, bool *html, QStringList &tampon)
{
    QString t;
    qsizetype debut = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A "*" counts as a joker only when it is not escaped. An escaped one is stepped over
        // along with its backslash by the ++i below.
        if (s[i] == u'*') {
            *joker = true;
        } else if (s[i] == u'<' || s[i] == u'&') {
            *html = true;
        } else if (s[i] == u'\\' && i + 1 < s.size() && QStringView(u"}#~*/\"\\{").contains(s[i + 1])) {
            t += s.sliced(debut, i - debut);
            debut = ++i;
        }
    }
    // Without any escape, the view itself is returned and nothing is copied.
    if (debut == 0)
        return s;
    t += s.sliced(debut);
    // The decoded text lives in tampon, so the returned view holds only while tampon keeps that
    // string.
    tampon += std::move(t);
    return tampon.last();
}

// The raw content of one question, gathered by lire_question before any of it is interpreted. The
// two _html flags say whether the text and the general feedback are HTML.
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

// A missing format attribute, "html" or "moodle_auto_format" count as HTML; any other format keeps
// the text as it stands.
bool format_html(const QXmlStreamReader &x)
{
    const QStringView f = x.attributes().value(QStringLiteral("format"));
    return f.isEmpty() || f == u"html" || f == u"moodle_auto_format";
}

// The elements of a question whose text is kept.
enum class Balise : unsigned char { Autre, Name, QuestionText, GeneralFeedback, Answer, Feedback, Text };

// Any other element is Autre. It is still pushed on the path, so depths stay right.
Balise balise(QStringView nom)
{
    return nom == u"text"              ? Balise::Text
           : nom == u"name"            ? Balise::Name
           : nom == u"questiontext"    ? Balise::QuestionText
           : nom == u"generalfeedback" ? Balise::GeneralFeedback
           : nom == u"answer"          ? Balise::Answer
           : nom == u"feedback"        ? Balise::Feedback
                                       : Balise::Autre;
}

// Where the text of the element at the end of `chemin` goes, if anywhere.
QString *cible(const QVarLengthArray<Balise, 8> &chemin, Question &q)
{
    // chemin is the path of elements below the question: [Name, Text] is the title, [Answer, Text]
    // an answer's text.
    if (chemin.size() == 2 && chemin[1] == Balise::Text) {
        switch (chemin[0]) {
        case Balise::Name:
            return &q.titre;
        case Balise::QuestionText:
            return &q.texte;
        case Balise::GeneralFeedback:
            return &q.aide;
        case Balise::Answer:
            // An answer's text goes to the answer appended at its start tag, so it lands on the
            // answer it belongs to.
            return q.reponses.isEmpty() ? nullptr : &q.reponses.last().texte;
        default:
            return nullptr;
        }
    }
    if (chemin.size() == 3 && chemin[0] == Balise::Answer && chemin[1] == Balise::Feedback
        && chemin[2] == Balise::Text && !q.reponses.isEmpty())
        return &q.reponses.last().retour;
    return nullptr;
}

// Reads up to the question's end tag; false when the XML ended or broke
// first, or declared entities.
bool lire_question(QXmlStreamReader &x, Question &q)
{
    // Called just after the question's start tag has been read; chemin stays empty until a child
    // opens.
    q.type = x.attributes().value(QStringLiteral("type")).toString();
    QVarLengthArray<Balise, 8> chemin;
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::StartElement:
            chemin.append(balise(x.name()));
            // Only direct children's attributes are read. A missing or non-numeric fraction gives
            // 0.
            if (chemin.size() == 1 && chemin[0] == Balise::QuestionText)
                q.texte_html = format_html(x);
            else if (chemin.size() == 1 && chemin[0] == Balise::GeneralFeedback)
                q.aide_html = format_html(x);
            else if (chemin.size() == 1 && chemin[0] == Balise::Answer)
                q.reponses.append({x.attributes().value(QStringLiteral("fraction")).toDouble(), {}, {}});
            break;
        case QXmlStreamReader::EndElement:
            // An end tag with an empty path is the question's own end.
            if (chemin.isEmpty())
                return true;
            chemin.removeLast();
            break;
        case QXmlStreamReader::Characters:
            // The layout between elements says nothing.
            if (QString *t = cible(chemin, q); t && !x.isWhitespace())
                *t += x.text();
            break;
        case QXmlStreamReader::Comment: {
            // The display options of a VELM exercise, as its writer left them.
            const QStringView c = x.text().trimmed();
            // "VELM a b" gives the options ["a", "b"], as ecrire_moodle writes them.
            if (c.startsWith(u"VELM "))
                q.options = c.sliced(5).toString().split(u' ', Qt::SkipEmptyParts);
            break;
        }
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // Entities refuse the whole file. lire_moodle takes a false return without a reader
            // error as this case.
            return false;
        default:
            break;
        }
    }
    return false;
}

// The alternatives of one embedded answer, "=a#fb~%50%b~c", into
// `alternatives`; the texts its escapes or markup changed go to `tampon`.
void alternatives_cloze(QStringView corps, Genre genre, int trou, Alternatives &alternatives, QStringList &tampon,
                        Pertes &pertes)
{
    // tampon is cleared for each gap, so views from the previous gap end here. Callers must use
    // the alternatives before the next call, as lire_cloze does through reponse_du_trou.
    alternatives.clear();
    tampon.clear();
    bool joker = false, tolerance = false;
    QVarLengthArray<QChar, 64> tolerances;
    for (const Piece &piece : couper_alternatives(corps, u"~")) {
        QStringView alt = piece.texte;
        // Made in its place: a copy of a value just written on the stack
        // stalls the processor.
        Alternative &a = alternatives.emplace_back();
        // "=" gives full marks. Otherwise a "%n%" mark sets the weight when there is one, and it
        // stays 0 when there is not.
        if (alt.startsWith(u'=')) {
            a.poids = 100;
            alt = alt.sliced(1);
        } else {
            lire_note(alt, a.poids);
        }
        // Feedback starts at the first unescaped "#".
        const qsizetype diese = chercher(alt, 0, u'#');
        if (diese >= 0) {
            // Only whether there is one counts: it is reported, not kept.
            a.retour = !alt.sliced(diese + 1).trimmed().isEmpty();
            alt = alt.first(diese);
        }
        bool etoile = false, html = false;
        QStringView texte = sans_echappements(alt, &etoile, &html, tampon);
        if (html) {
            tampon += html_en_texte(texte);
            texte = tampon.last();
        }
        // Only short answers report an unescaped "*" under 670; in the other types it is a plain
        // character.
        if (genre == Genre::Courte)
            joker = joker || etoile;
        // A numerical answer "3.14:0.01" keeps "3.14". The tolerances of all alternatives are
        // joined and reported once under 669, as "0.01, 1" for "=3.14:0.01~%50%3:1".
        if (genre == Genre::Numerique) {
            const qsizetype deux_points = texte.indexOf(u':');
            if (deux_points >= 0) {
                if (tolerance)
                    tolerances.append(QStringView(u", ").data(), 2);
                tolerance = true;
                const QStringView t = texte.sliced(deux_points + 1);
                tolerances.append(t.data(), t.size());
                texte.truncate(deux_points);
            }
        }
        a.texte = texte;
        // An empty alternative without a positive mark is dropped, such as the one left by a
        // trailing "~".
        if (alt.isEmpty() && a.poids <= 0)
            alternatives.removeLast();
    }
    if (tolerance)
        pertes.noter(669, trou, QStringView(tolerances.data(), tolerances.size()));
    if (joker)
        pertes.noter(670, trou);
}

// The end of an embedded answer's head "{1:TYPE:" at `p`, with its type;
// -1 when no embedded answer starts there.
qsizetype entete_cloze(QStringView s, qsizetype p, Genre *genre)
{
    // The digits are optional, so "{:MC:" is accepted as well as "{1:MC:".
    qsizetype i = p + 1;
    while (i < s.size() && s[i].isDigit())
        ++i;
    if (i >= s.size() || s[i] != u':')
        return -1;
    const qsizetype debut = ++i;
    // The type is capital letters and "_". At p = 2 in "x {2:MC:=a~b}", the type is "MC", a Choix,
    // and 8 is returned, the index of "=".
    while (i < s.size() && (s[i].unicode() == u'_' || (s[i] >= u'A' && s[i] <= u'Z')))
        ++i;
    if (i >= s.size() || s[i] != u':')
        return -1;
    *genre = genre_cloze(s.sliced(debut, i - debut));
    return *genre == Genre::Aucun ? -1 : i + 1;
}

// A cloze question's text: each embedded answer becomes a gap.
bool lire_cloze(const Question &q, const QString &nom, ExerciceLu &lu, QList<Remarque> &remarques)
{
    QString source = q.texte;
    // Checked first, so the shared text is only detached and copied when a mark has to go.
    if (source.contains(kMarque))
        source.remove(kMarque);
    Ecriture avec_marques(source.size());
    QStringList reponses;
    Alternatives alternatives;
    QStringList tampon;
    Pertes pertes;
    qsizetype apres = 0;
    // A "{" that starts no embedded answer stays as text, and the search goes on from the next
    // character. After a gap, p = fin makes it resume past the "}".
    for (qsizetype p = source.indexOf(u'{'); p >= 0; p = source.indexOf(u'{', p + 1)) {
        Genre genre = Genre::Aucun;
        const qsizetype corps = entete_cloze(source, p, &genre);
        if (corps < 0)
            continue;
        const qsizetype fin = chercher(source, corps, u'}');
        // Without an unescaped "}", everything from the end of the last gap, the unclosed head
        // included, is kept as text.
        if (fin < 0)
            break;
        const int trou = int(reponses.size()) + 1;
        alternatives_cloze(QStringView(source).sliced(corps, fin - corps), genre, trou, alternatives, tampon, pertes);
        const std::optional<QString> reponse = reponse_du_trou(alternatives, trou, pertes);
        // One gap with no alternative that earns a mark refuses the whole question under 673, with
        // that gap's number.
        if (!reponse) {
            remarques.append({nom, 673, {QString::number(trou)}});
            return false;
        }
        reponses += *reponse;
        avec_marques.ajouter(QStringView(source).sliced(apres, p - apres));
        avec_marques.ajouter(kMarque);
        apres = fin + 1;
        p = fin;
    }
    avec_marques.ajouter(QStringView(source).sliced(apres));
    lu.texte = std::move(avec_marques).fin();
    // HTML is converted only once the marks are in; each answer's text was already cut out and
    // converted on its own.
    if (q.texte_html)
        lu.texte = html_en_texte(lu.texte);
    lu.reponses = reponses;
    pertes.rapporter(nom, remarques);
    return true;
}

// A short-answer question whose text holds one blank "_____".
bool lire_reponse_courte(const Question &q, const QString &nom, ExerciceLu &lu, QList<Remarque> &remarques)
{
    // Three or more underscores make a blank; the expression is compiled once.
    static const QRegularExpression kBlanc(QStringLiteral("_{3,}"));
    QString texte = q.texte_html ? html_en_texte(q.texte) : q.texte;
    texte.remove(kMarque);
    QRegularExpressionMatchIterator blancs = kBlanc.globalMatch(texte);
    if (!blancs.hasNext()) {
        remarques.append({nom, 679, {}});
        return false;
    }
    const QRegularExpressionMatch blanc = blancs.next();
    // Exactly one blank is needed: none, or a second one, both give 679.
    if (blancs.hasNext()) {
        remarques.append({nom, 679, {}});
        return false;
    }
    Alternatives alternatives;
    bool joker = false;
    for (const Question::Reponse &r : q.reponses) {
        // Answer texts are used as they stand, neither unescaped nor converted from HTML. Any "*"
        // among them is reported once under 670.
        joker = joker || r.texte.contains(u'*');
        // Feedback counts only if it still holds text once its HTML is gone.
        alternatives.append({r.texte, r.fraction, !QStringView(html_en_texte(r.retour)).trimmed().isEmpty()});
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
    // The single blank, such as "_____", becomes one mark in the converted text.
    lu.texte = texte.replace(blanc.capturedStart(), blanc.capturedLength(), kMarque);
    lu.reponses = {*reponse};
    return true;
}

} // namespace

Import lire_moodle(QByteArrayView octets)
{
    Import import;
    // The reader works on the caller's bytes in place, without a copy.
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
                // Without a reader error, lire_question only fails on a DTD or an entity
                // reference, so that is what sets entites.
                entites = !x.hasError();
                break;
            }
            // Category entries are skipped and not counted, so numbers follow real questions only.
            if (q.type == u"category")
                continue;
            ++numero;
            const QString nom = nom_question(q.titre, numero);
            ExerciceLu lu;
            lu.titre = q.titre.trimmed();
            lu.options = q.options;
            // Remarks are gathered per question and added whether or not the question is kept.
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
                import.exercices.append(std::move(lu));
            }
            import.remarques += remarques;
        }
    }
    // The entity remark takes the place of a parse error and of the empty-file remark. Exercises
    // read before either stop are still returned.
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
        // Each gap comes as the positions of its delimiters, ouvre and ferme. Any defect refuses
        // the exercise with the caption the window would give.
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
        // A "~" in any gap refuses the whole exercise under 652; the tilde flag skips it after the
        // loop.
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
            // Each gap becomes a single short-answer alternative with full marks, which lire_cloze
            // reads back as that answer.
            html += QLatin1StringView("{1:SHORTANSWER_C:=");
            const auto special = [](QChar c) {
                return c == u'}' || c == u'#' || c == u'*' || c == u'\\' || c == u'&' || c == u'<' || c == u'>'
                       || c == u'\r' || c == u'\n';
            };
            // Fast path: the answer is copied at once when nothing in it needs escaping.
            if (std::none_of(r.begin(), r.end(), special)) {
                html += r;
            } else {
                for (QChar c : r) {
                    // These four get a backslash, and sans_echappements decodes each of them.
                    // "a}b" is written "{1:SHORTANSWER_C:=a\}b}".
                    if (c == u'}' || c == u'#' || c == u'*' || c == u'\\')
                        html += u'\\';
                    // Markup characters and line ends go through ajouter_html as entities or
                    // "<br>". The reader converts them back because they leave a "<" or "&".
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
        // The options comment that lire_question trims and reads back after its "VELM " prefix.
        w.writeComment(QStringLiteral(" VELM %1 ").arg(lignes_options(x).join(u' ')));
        w.writeStartElement(QStringLiteral("name"));
        w.writeTextElement(QStringLiteral("text"), x.titre);
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("questiontext"));
        w.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
        w.writeStartElement(QStringLiteral("text"));
        // CDATA keeps the HTML's markup as written, instead of having the writer escape it again.
        w.writeCDATA(html);
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("generalfeedback"));
        w.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
        w.writeStartElement(QStringLiteral("text"));
        // html and aide are cleared rather than made anew, so their room carries over from one
        // exercise to the next.
        aide.clear();
        // Help made only of whitespace is written as an empty text.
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

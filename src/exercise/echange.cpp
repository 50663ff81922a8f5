// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/echange.h"

#include "exercise/echange_interne.h"
#include "foundation/c_fic.h"
#include "foundation/global.h"
#include "foundation/scaption1.h"
#include "platform/codepage.h"
#include "platform/lines.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace velm {
namespace echange {
namespace {

// Every character in the table lies in the basic plane, so one UTF-16 unit holds it.
struct Entite {
    QStringView nom;
    char16_t car;
};
// The named entities a hand-written quiz uses; numeric ones cover the rest.
constexpr Entite kEntites[] = {
    {u"amp", u'&'},       {u"lt", u'<'},        {u"gt", u'>'},        {u"quot", u'"'},      {u"apos", u'\''},
    {u"nbsp", u'\u00A0'}, {u"eacute", u'é'},    {u"egrave", u'è'},    {u"ecirc", u'ê'},     {u"euml", u'ë'},
    {u"agrave", u'à'},    {u"acirc", u'â'},     {u"auml", u'ä'},      {u"ccedil", u'ç'},    {u"icirc", u'î'},
    {u"iuml", u'ï'},      {u"ocirc", u'ô'},     {u"ouml", u'ö'},      {u"ugrave", u'ù'},    {u"ucirc", u'û'},
    {u"uuml", u'ü'},      {u"Eacute", u'É'},    {u"Egrave", u'È'},    {u"Ecirc", u'Ê'},     {u"Agrave", u'À'},
    {u"Ccedil", u'Ç'},    {u"oelig", u'œ'},     {u"OElig", u'Œ'},     {u"szlig", u'ß'},     {u"ntilde", u'ñ'},
    {u"laquo", u'«'},     {u"raquo", u'»'},     {u"lsquo", u'\u2018'}, {u"rsquo", u'\u2019'}, {u"ldquo", u'\u201C'},
    {u"rdquo", u'\u201D'}, {u"hellip", u'\u2026'}, {u"ndash", u'\u2013'}, {u"mdash", u'\u2014'}, {u"euro", u'\u20AC'},
};

// The entity at `p` (on its "&"): its character and length, or a length 0.
qsizetype entite(QStringView s, qsizetype p, char32_t *car)
{
    // Names are short: no need to look further than that for the ";".
    const qsizetype fin = s.first(qMin(s.size(), p + 11)).indexOf(u';', p);
    // The ";" is searched only up to p + 10, which allows names of up to 9 characters, enough for
    // "&#x10FFFF;". Without a ";" there, the "&" is not an entity.
    if (fin < 0)
        return 0;
    const QStringView nom = s.sliced(p + 1, fin - p - 1);
    // "&#233;" is decimal 233 and "&#xE9;" is hex. A code of 0, above 0x10FFFF, or with unparsable
    // digits is refused. The returned length counts "&" through ";", so "&#233;" gives 6.
    if (nom.startsWith(u'#')) {
        bool ok = false;
        const uint code = nom.size() > 1 && (nom[1] == u'x' || nom[1] == u'X') ? nom.sliced(2).toUInt(&ok, 16)
                                                                               : nom.sliced(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF)
            return 0;
        *car = code;
        return fin - p + 1;
    }
    // Names are compared with case, so "Eacute" and "eacute" are different entries.
    for (const Entite &e : kEntites) {
        if (nom == e.nom) {
            *car = e.car;
            return fin - p + 1;
        }
    }
    return 0;
}

// Whether `c` is one of the characters below 64 whose bits `masque` holds:
// one test, where spaces and punctuation would mispredict a chain of them.
constexpr bool parmi(QChar c, quint64 masque)
{
    // The test on c.unicode() < 64 keeps the shift within the 64-bit mask. Every character put in
    // a mask in this file lies below 64.
    return c.unicode() < 64 && ((masque >> c.unicode()) & 1);
}

// Neither markup nor a line break: what most of an HTML text is.
bool ordinaire(QChar c)
{
    return !parmi(c, (1ull << '<') | (1ull << '&') | (1ull << '\r') | (1ull << '\n'));
}

bool est_blanc(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

// A leading UTF-8 byte order mark is dropped. If strict UTF-8 decoding reports any error, the
// whole input is decoded again as Windows-1252.
QString decoder_texte(QByteArrayView octets)
{
    if (octets.startsWith("\xEF\xBB\xBF"))
        octets = octets.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texte = utf8.decode(octets);
    if (utf8.hasError())
        texte = fromCp1252(octets);
    // The readers' gap mark: one read here would become a gap.
    return texte.remove(QChar(kMarqueTrou));
}

// The paragraph flag delays a block's line break until the next character written through ecrire,
// so a text ending on "</p>" gets no trailing line break.
QString html_en_texte(QStringView html)
{
    // Most answers hold no markup at all.
    if (std::all_of(html.begin(), html.end(), ordinaire))
        return html.toString();
    // Markup and entities only shorten a text.
    Ecriture sortie(html.size());
    // A paragraph's end is a line break only when more text follows it.
    bool paragraphe = false;
    // Only the first character of each written item goes through here. Later characters are added
    // straight to the output, so a pending break is written once, before the item.
    const auto ecrire = [&](QChar c) {
        if (paragraphe) {
            sortie.ajouter(u'\n');
            paragraphe = false;
        }
        sortie.ajouter(c);
    };
    for (qsizetype i = 0; i < html.size();) {
        const QChar c = html[i];
        // A "<" with no ">" after it is plain text.
        if (c == u'<') {
            const qsizetype fin = html.indexOf(u'>', i);
            if (fin < 0) {
                ecrire(c);
                ++i;
                continue;
            }
            // The tag name is the run of letters and digits after an optional "/". Attributes and
            // everything after the name are ignored.
            QStringView balise = html.sliced(i + 1, fin - i - 1).trimmed();
            const bool fermante = balise.startsWith(u'/');
            if (fermante)
                balise = balise.sliced(1);
            qsizetype n = 0;
            while (n < balise.size() && balise[n].isLetterOrNumber())
                ++n;
            const QStringView nom = balise.first(n);
            const auto est = [nom](QStringView t) {
                return nom.size() == t.size() && nom.compare(t, Qt::CaseInsensitive) == 0;
            };
            // The block tags are p, div, li, tr and the headings "h" followed by a digit.
            const bool bloc = est(u"p") || est(u"div") || est(u"li") || est(u"tr")
                              || (nom.size() == 2 && (nom[0] == u'h' || nom[0] == u'H') && nom[1].isDigit());
            // A line break is written at once and cancels any pending paragraph break, so
            // "</p><br>" gives one line break, not two.
            if (est(u"br")) {
                paragraphe = false;
                sortie.ajouter(u'\n');
            } else if (bloc && (fermante || (!sortie.vide() && sortie.dernier() != u'\n'))) {
                paragraphe = true;
            }
            // The readers stand a gap in by a private-use mark: one inside a
            // tag is kept, so that no gap is lost.
            for (qsizetype k = i; k < fin; ++k) {
                if (html[k] == QChar(kMarqueTrou))
                    ecrire(html[k]);
            }
            i = fin + 1;
        } else if (c == u'&') {
            char32_t car = 0;
            // An unknown or malformed entity leaves its "&" as text, and reading goes on with the
            // next character.
            const qsizetype n = entite(html, i, &car);
            if (n == 0) {
                ecrire(c);
                ++i;
            } else {
                // A code point above the basic plane is written as a surrogate pair. Only its high
                // half goes through ecrire, so a pending break cannot split the pair.
                const char32_t paire[] = {QChar::highSurrogate(car), QChar::lowSurrogate(car)};
                if (QChar::requiresSurrogates(car)) {
                    ecrire(QChar(paire[0]));
                    sortie.ajouter(QChar(paire[1]));
                } else {
                    ecrire(QChar(car));
                }
                i += n;
            }
        } else if (c == u'\r' || c == u'\n') {
            // The source's line breaks are spaces in HTML.
            while (i < html.size() && est_blanc(html[i]))
                ++i;
            // The run of white space that starts at a line break becomes one space. None is
            // written at the start of the output, after a space or a line break, or while a
            // paragraph break is pending. Spaces and tabs elsewhere are copied as they are.
            if (!sortie.vide() && sortie.dernier() != u'\n' && sortie.dernier() != u' ' && !paragraphe)
                sortie.ajouter(u' ');
        } else {
            // A run of plain characters at once.
            qsizetype fin = i + 1;
            while (fin < html.size() && ordinaire(html[fin]))
                ++fin;
            ecrire(c);
            sortie.ajouter(html.sliced(i + 1, fin - i - 1));
            i = fin;
        }
    }
    return std::move(sortie).fin();
}

// Text between special characters is appended in slices. "&", "<" and ">" become entities, "\n"
// becomes "<br>", and an LF preceded by CR yields a single "<br>". A CR that no LF follows is
// copied unchanged. With etoile set, "*" becomes "&#42;".
void ajouter_html(QString &h, QStringView texte, bool etoile)
{
    // What is written otherwise.
    const quint64 speciaux = (1ull << '&') | (1ull << '<') | (1ull << '>') | (1ull << '\r') | (1ull << '\n')
                             | (etoile ? 1ull << '*' : 0);
    qsizetype debut = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (!parmi(texte[i], speciaux))
            continue;
        QLatin1StringView remplace;
        switch (texte[i].unicode()) {
        case u'&':
            remplace = QLatin1StringView("&amp;");
            break;
        case u'<':
            remplace = QLatin1StringView("&lt;");
            break;
        case u'>':
            remplace = QLatin1StringView("&gt;");
            break;
        case u'\r':
            if (i + 1 < texte.size() && texte[i + 1] == u'\n')
                remplace = QLatin1StringView("");
            break;
        case u'\n':
            remplace = QLatin1StringView("<br>");
            break;
        case u'*':
            if (etoile)
                remplace = QLatin1StringView("&#42;");
            break;
        default:
            break;
        }
        // A null view means "keep the character as it is". The empty view set for a CR before LF
        // is not null, so that CR is dropped.
        if (remplace.isNull())
            continue;
        h += texte.sliced(debut, i - debut);
        h += remplace;
        debut = i + 1;
    }
    h += texte.sliced(debut);
}

// A backslash always skips the character after it. For example, in "a\}b}" the search for "}"
// finds index 4.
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

// Only the first and last characters of `signes` split the text, and escaped ones do not. The
// first piece holds the text before any sign and has a null sign; each later piece carries the
// sign that opened it. "=a~b" with "=~" gives (null, ""), ('=', "a"), ('~', "b"). Backslashes stay
// in the pieces.
QVarLengthArray<Piece, 8> couper_alternatives(QStringView corps, QStringView signes)
{
    QVarLengthArray<Piece, 8> pieces;
    QChar signe;
    qsizetype debut = 0;
    for (qsizetype i = 0; i < corps.size(); ++i) {
        if (corps[i] == u'\\') {
            ++i;
        } else if (signes[0] == corps[i] || signes.last() == corps[i]) {
            pieces.append({signe, corps.sliced(debut, i - debut)});
            signe = corps[i];
            debut = i + 1;
        }
    }
    pieces.append({signe, corps.sliced(debut)});
    return pieces;
}

// "%50%chat" sets the weight to 50 and leaves "chat". Without a closing "%", both the text and the
// weight stay as they were.
void lire_note(QStringView &alt, double &poids)
{
    if (!alt.startsWith(u'%'))
        return;
    const qsizetype fin = alt.indexOf(u'%', 1);
    if (fin < 0)
        return;
    const QStringView note = alt.sliced(1, fin - 1);
    alt = alt.sliced(fin + 1);
    // Whole numbers, the usual marks, without a general number parse.
    if (note.isEmpty() || note.size() > 9) {
        poids = note.toDouble();
        return;
    }
    int n = 0;
    for (QChar c : note) {
        if (c < u'0' || c > u'9') {
            poids = note.toDouble();
            return;
        }
        n = n * 10 + (c.unicode() - u'0');
    }
    poids = n;
}

// The label selects one of 7 lines, so it must lie between 665 and 671. Each entry is the gap
// number, then " (detail)" when a detail is given, and entries are joined by ", ". Gap 12 with
// detail "x" adds "12 (x)".
void Pertes::noter(int libelle, int trou, QStringView detail)
{
    QVarLengthArray<QChar, 256> &t = lignes[libelle - 665];
    const auto ajouter = [&t](QStringView s) { t.append(s.data(), s.size()); };
    if (!t.isEmpty())
        ajouter(u", ");
    // Digits are written from the end of the buffer backwards. Twelve places are more than any int
    // needs.
    char16_t chiffres[12];
    qsizetype i = std::size(chiffres);
    do {
        chiffres[--i] = char16_t(u'0' + trou % 10);
        trou /= 10;
    } while (trou > 0);
    ajouter(QStringView(chiffres + i, chiffres + std::size(chiffres)));
    if (!detail.isEmpty()) {
        ajouter(u" (");
        ajouter(detail);
        ajouter(u")");
    }
}

// Each non-empty line becomes one remark with label 665 + i, whose single word is the whole line.
void Pertes::rapporter(const QString &question, QList<Remarque> &remarques) const
{
    for (int i = 0; i < 7; ++i) {
        if (!lignes[i].isEmpty())
            remarques.append({question, 665 + i, {QString(lignes[i].data(), lignes[i].size())}});
    }
}

namespace {

// Texts joined by ", " as they come, on the stack while they are short.
struct Liste {
    QVarLengthArray<QChar, 128> texte;
    bool vide = true;
    void ajouter(QStringView t)
    {
        if (!vide)
            texte.append(QStringView(u", ").data(), 2);
        vide = false;
        texte.append(t.data(), t.size());
    }
    // A partial mark and its alternative, "50 % text".
    void ajouter_note(const Alternative &a)
    {
        // Marks are between 0 and 100 here, mostly whole.
        const int entier = int(a.poids);
        // A whole mark is printed without decimals, so 50.0 gives "50" and 33.5 gives "33.5".
        ajouter(entier == a.poids ? QString::number(entier) : QString::number(a.poids));
        // The text follows the mark with no ", " between them, so one entry reads "50 % chats".
        texte.append(QStringView(u" % ").data(), 3);
        texte.append(a.texte.data(), a.texte.size());
    }
    QStringView vue() const { return QStringView(texte.data(), texte.size()); }
};

} // namespace

// The first alternative at 100 or more wins at once. Failing that, the highest positive weight
// wins, the earliest one on a tie. With no positive weight there is no answer. Every other
// alternative, and any feedback, is noted as a loss for the report.
std::optional<QString> reponse_du_trou(const Alternatives &alternatives, int trou, Pertes &pertes)
{
    qsizetype choisie = -1;
    for (qsizetype i = 0; i < alternatives.size(); ++i) {
        if (alternatives[i].poids >= 100) {
            choisie = i;
            break;
        }
        if (alternatives[i].poids > 0 && (choisie < 0 || alternatives[i].poids > alternatives[choisie].poids))
            choisie = i;
    }
    if (choisie < 0)
        return std::nullopt;
    // A single full-mark alternative without feedback loses nothing, so no loss is noted for it.
    if (alternatives.size() == 1 && alternatives[0].poids >= 100 && !alternatives[0].retour)
        return alternatives[0].texte.toString();
    Liste autres, partielles, fausses;
    // A partial winner is itself listed among the partial marks, so the report shows the answer
    // kept and its mark.
    if (alternatives[choisie].poids < 100)
        partielles.ajouter_note(alternatives[choisie]);
    bool retours = false;
    for (qsizetype i = 0; i < alternatives.size(); ++i) {
        const Alternative &a = alternatives[i];
        retours = retours || a.retour;
        if (i == choisie)
            continue;
        if (a.poids >= 100)
            autres.ajouter(a.texte);
        else if (a.poids > 0)
            partielles.ajouter_note(a);
        else
            fausses.ajouter(a.texte);
    }
    if (!autres.vide)
        pertes.noter(665, trou, autres.vue());
    if (!partielles.vide)
        pertes.noter(666, trou, partielles.vue());
    if (retours)
        pertes.noter(667, trou);
    // For "=chat ~chien %50%chats", "chat" is kept, "50 % chats" goes to label 666 and "chien"
    // goes to label 668.
    if (!fausses.vide)
        pertes.noter(668, trou, fausses.vue());
    return alternatives[choisie].texte.toString();
}

// "  Les  chats " gives "Les chats". A blank title with numero 3 gives "3".
QString nom_question(const QString &titre, int numero)
{
    const QString t = titre.simplified();
    return t.isEmpty() ? QString::number(numero) : t;
}

// On any defect reported by relever_trous, *refus gets its number and there is no result, so refus
// must not be null then. Otherwise morceaux holds one more entry than reponses: the text before
// each gap, then the text after the last one.
std::optional<Decoupe> decouper(const ExerciceEdite &x, int *refus)
{
    DefautExercice defaut = DefautExercice::Aucun;
    const QList<Trou> trous = relever_trous(x.texte, &defaut);
    if (defaut != DefautExercice::Aucun) {
        *refus = refus_de(defaut);
        return std::nullopt;
    }
    Decoupe d;
    qsizetype apres = 0;
    const auto lignes = [](QStringView t) { return t.toString().replace(kCrLf, QStringLiteral("\n")); };
    for (const Trou &t : trous) {
        d.morceaux += lignes(QStringView(x.texte).sliced(apres, t.ouvre - apres));
        d.reponses += lignes(QStringView(x.texte).sliced(t.ouvre + 1, t.ferme - t.ouvre - 1));
        apres = t.ferme + 1;
    }
    d.morceaux += lignes(QStringView(x.texte).sliced(apres));
    // Help made only of spaces counts as no help.
    if (!sans_espaces(x.aide).isEmpty())
        d.aide = x.aide.split(kCrLf);
    return d;
}

// Every defect other than the two named ones gives 903.
int refus_de(DefautExercice defaut)
{
    return defaut == DefautExercice::TropDeTrous ? 901 : defaut == DefautExercice::TrouNonFerme ? 902 : 903;
}

} // namespace echange

using namespace echange;

namespace {

const QString kVirgule = QStringLiteral(", ");

// CR LF is replaced first, so it becomes one "\n" rather than two. A text without CR comes back
// untouched.
QString unifier_fins(QString t)
{
    if (!t.contains(u'\r'))
        return t;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

// The characters of a line that Windows-1252 cannot hold: each reported with
// its column (from 1), then replaced by "?".
bool relever_hors_cp1252(QString &ligne, int numero, int decalage, const QString &question, QList<Remarque> &r)
{
    // When the whole line fits in Windows-1252, nothing is reported or changed.
    if (representableInCp1252(ligne))
        return false;
    bool hors = false;
    QString propre;
    propre.reserve(ligne.size());
    // Columns count from decalage + 1. A surrogate pair counts as one column and is always
    // reported, because Windows-1252 holds nothing outside the basic plane.
    int colonne = decalage;
    for (qsizetype i = 0; i < ligne.size(); ++i) {
        ++colonne;
        const bool paire = ligne[i].isHighSurrogate() && i + 1 < ligne.size() && ligne[i + 1].isLowSurrogate();
        const QString car = ligne.mid(i, paire ? 2 : 1);
        if (paire)
            ++i;
        if (!paire && unicodeToCp1252(car[0].unicode()) >= 0) {
            propre += car;
            continue;
        }
        hors = true;
        // With decalage 0, the "✓" in "a✓b" is reported at column 2 and the line becomes "a?b".
        r.append({question, 675, {car, QString::number(numero), QString::number(colonne)}});
        propre += u'?';
    }
    ligne = propre;
    return hors;
}

// The part of an exercise between gaps `de` and `a` (excluded), with the
// piece around a cut ending or starting at its first line break.
ExerciceLu partie(const ExerciceLu &lu, qsizetype de, qsizetype a)
{
    // Gaps `de` to `a` - 1 keep their marks, so the text holds exactly as many marks as the
    // answers taken.
    const QStringView t(lu.texte);
    QList<qsizetype> marques;
    for (qsizetype i = t.indexOf(QChar(kMarqueTrou)); i >= 0; i = t.indexOf(QChar(kMarqueTrou), i + 1))
        marques += i;
    // The piece of text before gap k (the last one after every gap).
    const auto morceau = [&](qsizetype k) {
        return std::pair{k == 0 ? 0 : marques[k - 1] + 1, k < marques.size() ? marques[k] : t.size()};
    };
    // The text between two parts' gaps is cut at its first line break. The first line goes to the
    // earlier part, and the rest goes to the later one. With no line break there, the whole piece
    // stays with the earlier part.
    qsizetype debut = morceau(de).first, fin = morceau(a).second;
    if (de > 0) {
        const auto [d, f] = morceau(de);
        const qsizetype saut = t.first(f).indexOf(u'\n', d);
        debut = saut < 0 ? f : saut + 1;
    }
    if (a < marques.size()) {
        const auto [d, f] = morceau(a);
        const qsizetype saut = t.first(f).indexOf(u'\n', d);
        fin = saut < 0 ? f : saut;
    }
    ExerciceLu p = lu;
    p.reponses = lu.reponses.mid(de, a - de);
    p.texte = t.sliced(debut, fin - debut).toString();
    return p;
}

// The capacity allows the text, each answer and its second chevron, and one sixteenth more for the
// CR that each "\n" gains.
ExerciceEdite faire_exercice(const ExerciceLu &lu)
{
    // What the editor's New sets, then what the file carried.
    ExerciceEdite x;
    x.police = 0;
    x.gras = true;
    x.taille = 1;
    appliquer_options(x, lu.options);
    x.titre = unifier_fins(lu.titre).replace(u'\n', u' ').trimmed();
    // Line ends become CR LF on the way; answers hold none.
    qsizetype taille = lu.texte.size();
    for (const QString &r : lu.reponses)
        taille += r.size() + 1;
    Ecriture texte(taille + taille / 16);
    // From one line end or gap to the next, each found by a vector search.
    const QStringView t(lu.texte);
    qsizetype debut = 0, trou = 0;
    // Two searches run side by side, and the nearer hit is handled next. A gap mark with no answer
    // left becomes "<>".
    qsizetype saut = t.indexOf(u'\n'), marque = t.indexOf(QChar(kMarqueTrou));
    while (saut >= 0 || marque >= 0) {
        const qsizetype i = saut < 0 ? marque : marque < 0 ? saut : qMin(saut, marque);
        texte.ajouter(t.sliced(debut, i - debut));
        if (i == saut) {
            texte.ajouter(QStringView(u"\r\n"));
            saut = t.indexOf(u'\n', i + 1);
        } else {
            texte.ajouter(u'<');
            if (trou < lu.reponses.size())
                texte.ajouter(lu.reponses[trou++]);
            texte.ajouter(u'>');
            marque = t.indexOf(QChar(kMarqueTrou), i + 1);
        }
        debut = i + 1;
    }
    texte.ajouter(t.sliced(debut));
    x.texte = std::move(texte).fin();
    // Help line ends also become CR LF.
    x.aide = unifier_fins(lu.aide).replace(u'\n', QString(kCrLf));
    return x;
}

// Whether a piece of text needs none of the changes of ajuster(): no CR,
// "<" or ">", no "@" in the text, no line end in an answer, every character
// in Windows-1252. Most imported pieces are so, and one look tells.
bool simple(QStringView t, bool reponse)
{
    // Per ASCII character, what it is refused in: 1 a text, 2 an answer. A
    // table, as a branch per character would be mispredicted at every space.
    static constexpr auto kRefus = [] {
        // Bit 1 refuses a character in text and bit 2 in an answer. CR, "<" and ">" are refused in
        // both, "@" only in text, and "\n" only in an answer.
        std::array<unsigned char, 128> r{};
        r[u'\r'] = r[u'<'] = r[u'>'] = 3;
        r[u'@'] = 1;
        r[u'\n'] = 2;
        return r;
    }();
    const unsigned char refus = reponse ? 2 : 1;
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (kRefus[u] & refus)
                return false;
        } else if ((u < 0xA0 || u > 0xFF) && u != kMarqueTrou && unicodeToCp1252(u) < 0) {
            return false;
        }
    }
    return true;
}

// The title and help are only checked for Windows-1252, because ajuster() has already unified
// their line ends.
bool tel_quel(const ExerciceLu &lu)
{
    return representableInCp1252(lu.titre) && representableInCp1252(lu.aide)
           && simple(lu.texte, false)
           && std::all_of(lu.reponses.cbegin(), lu.reponses.cend(), [](const QString &r) { return simple(r, true); });
}

// The exercise, split in parts when it has too many gaps for one file.
void ajouter_parties(const ExerciceLu &lu, const QString &question, Ajuste &resultat)
{
    const qsizetype n = lu.reponses.size();
    // This rounds up, so n = 2 × kTrousMax + 1 gives 3 parts. Zero gaps still make one part.
    const qsizetype parties = n <= kTrousMax ? 1 : (n + kTrousMax - 1) / kTrousMax;
    if (parties == 1) {
        resultat.parties.append(faire_exercice(lu));
        return;
    }
    resultat.remarques.append({question, 678, {QString::number(parties)}});
    for (qsizetype k = 0; k < parties; ++k) {
        ExerciceLu p = partie(lu, k * kTrousMax, qMin(n, (k + 1) * kTrousMax));
        // Each part's title gets its place, as in "Titre (2/3)".
        p.titre = QStringLiteral("%1 (%2/%3)").arg(lu.titre).arg(k + 1).arg(parties);
        resultat.parties.append(faire_exercice(p));
    }
}

} // namespace

// Pieces that pass tel_quel() are split straight away. Otherwise chevrons become "‹" and "›", a
// line break in an answer becomes a space, and an "@" that starts a line gets a space before it.
// Characters outside Windows-1252 are then reported with their line and column and turned into
// "?". If any is found and `remplacer` is false, no part is produced.
Ajuste ajuster(const ExerciceLu &original, bool remplacer)
{
    Ajuste resultat;
    QList<Remarque> &r = resultat.remarques;
    const QString question = nom_question(original.titre, 0);
    ExerciceLu lu = original;
    lu.aide = unifier_fins(lu.aide);
    lu.titre = unifier_fins(lu.titre).replace(u'\n', u' ').trimmed();
    if (tel_quel(lu)) {
        ajouter_parties(lu, question, resultat);
        return resultat;
    }
    bool chevrons = false;
    // The flag leads to one remark for the whole exercise, however many chevrons are replaced.
    const auto sans_chevrons = [&chevrons](QString t) {
        if (t.contains(u'<') || t.contains(u'>')) {
            chevrons = true;
            t.replace(u'<', u'‹').replace(u'>', u'›');
        }
        return t;
    };
    lu.texte = sans_chevrons(unifier_fins(lu.texte));
    for (QString &rep : lu.reponses)
        rep = sans_chevrons(unifier_fins(rep)).replace(u'\n', u' ');
    if (chevrons)
        r.append({question, 676, {}});

    // A text line may not start with "@": the file would read it as an option.
    bool arobase = false;
    // After a space is inserted at p, the "@" sits at p + 1, so the search resumes past it.
    // "a\n@b" becomes "a\n @b".
    for (qsizetype p = lu.texte.indexOf(u'@'); p >= 0; p = lu.texte.indexOf(u'@', p + 2)) {
        if (p == 0 || lu.texte[p - 1] == u'\n') {
            lu.texte.insert(p, u' ');
            arobase = true;
        }
    }
    if (arobase)
        r.append({question, 677, {}});

    // Places as in the VELM file: the title is line 1, the text follows, then
    // the help lines after their "@A". Worked out only when there is one to
    // report.
    const qsizetype avant = r.size();
    const auto representable = [](const QString &t) { return representableInCp1252(t); };
    if (representableInCp1252(lu.titre) && representableInCp1252(lu.aide)
        && representableInCp1252(QString(lu.texte).remove(QChar(kMarqueTrou)))
        && std::all_of(lu.reponses.cbegin(), lu.reponses.cend(), representable)) {
        ajouter_parties(lu, question, resultat);
        return resultat;
    }
    relever_hors_cp1252(lu.titre, 1, 0, question, r);
    int ligne = 2, colonne = 0;
    QStringList morceaux = lu.texte.split(QChar(kMarqueTrou));
    for (qsizetype i = 0; i < morceaux.size(); ++i) {
        // When the piece fits, only the position advances. From column 5, answer "abc" with offset
        // 1 ends at column 9, and the ">" brings it to 10. A piece with line breaks sets the
        // column to the length after its last break.
        const auto parcourir = [&](QString &t, int decalage_debut) {
            if (representableInCp1252(t)) {
                // Only the place moves on.
                const qsizetype saut = t.lastIndexOf(u'\n');
                ligne += int(t.count(u'\n'));
                colonne = saut < 0 ? colonne + int(t.size()) + decalage_debut : int(t.size() - saut - 1);
                return;
            }
            QStringList lignes = t.split(u'\n');
            for (qsizetype k = 0; k < lignes.size(); ++k) {
                if (k > 0) {
                    ++ligne;
                    colonne = 0;
                }
                relever_hors_cp1252(lignes[k], ligne, colonne + (k == 0 ? decalage_debut : 0), question, r);
                colonne += int(lignes[k].size()) + (k == 0 ? decalage_debut : 0);
            }
            t = lignes.join(u'\n');
        };
        parcourir(morceaux[i], 0);
        if (i < lu.reponses.size()) {
            parcourir(lu.reponses[i], 1);
            colonne += 1;
        }
    }
    lu.texte = morceaux.join(QChar(kMarqueTrou));
    if (!lu.aide.isEmpty()) {
        QStringList lignes = lu.aide.split(u'\n');
        // Each help line is one line further, with its columns shifted by 2 for the "@A" before
        // it.
        for (QString &l : lignes)
            relever_hors_cp1252(l, ++ligne, 2, question, r);
        lu.aide = lignes.join(u'\n');
    }
    // Only remarks added since `avant` count. The chevron and "@" remarks came before it.
    resultat.hors_cp1252 = r.size() > avant;
    if (!resultat.hors_cp1252 || remplacer)
        ajouter_parties(lu, question, resultat);
    return resultat;
}

// Plain text with brackets: the title, the text with its gaps as [answer]
// (or *answer* by hand), a line "---", the help. A backslash keeps "[", "]",
// "*" and itself as text, and a text line "---" is written "\---".
Import lire_crochets(QByteArrayView octets)
{
    // An empty last element is dropped, which is what a file ending with a line break leaves
    // behind.
    QStringList lignes = unifier_fins(decoder_texte(octets)).split(u'\n');
    if (!lignes.isEmpty() && lignes.last().isEmpty())
        lignes.removeLast();
    Import import;
    if (lignes.isEmpty()) {
        import.remarques.append({QString(), 688, {}});
        return import;
    }
    ExerciceLu lu;
    lu.titre = lignes.takeFirst();
    // Only a line that is exactly "---" splits the help from the text. "\---" does not match.
    const qsizetype separateur = lignes.indexOf(QStringLiteral("---"));
    if (separateur >= 0) {
        lu.aide = lignes.mid(separateur + 1).join(u'\n');
        lignes = lignes.first(separateur);
    }
    // A backslash escapes the next character only when one follows. At the end of a line it is
    // plain text.
    const auto fermeture = [](const QString &l, qsizetype p, QChar fin) {
        for (qsizetype q = p + 1; q < l.size(); ++q) {
            if (l[q] == u'\\' && q + 1 < l.size())
                ++q;
            else if (l[q] == fin)
                return q;
        }
        return qsizetype(-1);
    };
    // Only "[", "]", "*" and "\" lose their backslash. "a\[b" gives "a[b", but "\n" stays as two
    // characters.
    const auto sans_echappement = [](QStringView t) {
        QString s;
        for (qsizetype q = 0; q < t.size(); ++q) {
            if (t[q] == u'\\' && q + 1 < t.size() && QStringView(u"[]*\\").contains(t[q + 1]))
                ++q;
            s += t[q];
        }
        return s;
    };
    for (qsizetype k = 0; k < lignes.size(); ++k) {
        const QString &l = lignes[k];
        if (k > 0)
            lu.texte += u'\n';
        if (l == u"\\---") {
            lu.texte += QStringLiteral("---");
            continue;
        }
        qsizetype debut = 0;
        for (qsizetype p = 0; p < l.size(); ++p) {
            if (l[p] == u'\\') {
                ++p;
                continue;
            }
            if (l[p] != u'[' && l[p] != u'*')
                continue;
            const qsizetype q = fermeture(l, p, l[p] == u'[' ? QChar(u']') : QChar(u'*'));
            // An opening mark with no closing one stays as text. "**" is not a gap, while "[]" is
            // a gap with an empty answer.
            if (q < 0 || (l[p] == u'*' && q == p + 1))
                continue;
            lu.texte += sans_echappement(QStringView(l).sliced(debut, p - debut));
            lu.reponses += sans_echappement(QStringView(l).sliced(p + 1, q - p - 1));
            lu.texte += QChar(kMarqueTrou);
            debut = q + 1;
            p = q;
        }
        lu.texte += sans_echappement(QStringView(l).sliced(debut));
    }
    import.exercices.append(lu);
    return import;
}

// A refused exercise adds its remark to *ecartes, so ecartes must not be null then.
std::optional<QByteArray> ecrire_crochets(const ExerciceEdite &x, QList<Remarque> *ecartes)
{
    int refus = 0;
    const std::optional<Decoupe> d = decouper(x, &refus);
    if (!d) {
        ecartes->append({nom_question(x.titre, 1), refus, {}});
        return std::nullopt;
    }
    // Backslashes are doubled first, so the backslashes added for "[", "]" and "*" are not doubled
    // again.
    const auto echapper = [](QString t) {
        return t.replace(u'\\', QStringLiteral("\\\\"))
            .replace(u'[', QStringLiteral("\\["))
            .replace(u']', QStringLiteral("\\]"))
            .replace(u'*', QStringLiteral("\\*"));
    };
    QString texte;
    for (qsizetype i = 0; i < d->morceaux.size(); ++i) {
        texte += echapper(d->morceaux[i]);
        if (i < d->reponses.size())
            texte += u'[' + echapper(d->reponses[i]) + u']';
    }
    QStringList lignes = texte.split(u'\n');
    for (QString &l : lignes) {
        if (l == u"---")
            l = QStringLiteral("\\---");
    }
    // The title and the help lines are written without escaping.
    lignes.prepend(x.titre);
    if (!d->aide.isEmpty())
        lignes << QStringLiteral("---") << d->aide;
    // Lines are joined with CR LF, one more ends the file, and the whole is encoded as UTF-8.
    return (lignes.join(kCrLf) + kCrLf).toUtf8();
}

// GIFT: questions apart by blank lines, "::title::" first, the answers in
// braces, "=" right, "~" wrong, "%n%" a mark, "#" feedback.
Import lire_gift(QByteArrayView octets)
{
    Import import;
    const QStringList lignes = unifier_fins(decoder_texte(octets)).split(u'\n');
    QStringList blocs;
    QString bloc;
    // Lines are trimmed and joined by single spaces into blocks separated by blank lines. Comment
    // lines and category lines are dropped without ending a block.
    for (const QString &l : lignes) {
        const QString t = l.trimmed();
        if (t.startsWith(u"//") || t.startsWith(u"$CATEGORY:"))
            continue;
        if (t.isEmpty()) {
            if (!bloc.isEmpty())
                blocs += bloc;
            bloc.clear();
            continue;
        }
        bloc += bloc.isEmpty() ? t : u' ' + t;
    }
    if (!bloc.isEmpty())
        blocs += bloc;

    // The special characters of GIFT are kept as text behind a backslash.
    const auto decoder = [](QStringView t) {
        QString s;
        for (qsizetype q = 0; q < t.size(); ++q) {
            if (t[q] == u'\\' && q + 1 < t.size()) {
                const QChar c = t[++q];
                if (c == u'n')
                    s += u'\n';
                else if (QStringView(u"~=#{}:").contains(c))
                    s += c;
                else
                    s += QString(u'\\') + c;
                continue;
            }
            s += t[q];
        }
        return s;
    };
    int numero = 0;
    for (const QString &b : std::as_const(blocs)) {
        ++numero;
        QStringView q(b);
        ExerciceLu lu;
        // The title ends at the first unescaped "::". Without one, the block keeps its "::" and
        // has no title.
        if (q.startsWith(u"::")) {
            qsizetype fin = -1;
            for (qsizetype p = 2; p + 1 < q.size(); ++p) {
                if (q[p] == u'\\')
                    ++p;
                else if (q[p] == u':' && q[p + 1] == u':') {
                    fin = p;
                    break;
                }
            }
            if (fin > 0) {
                lu.titre = decoder(q.sliced(2, fin - 2)).trimmed();
                q = q.sliced(fin + 2).trimmed();
            }
        }
        bool html = false;
        // Any "[format]" prefix is removed, but only "[html]" turns on the HTML conversion.
        if (q.startsWith(u'[')) {
            const qsizetype fin = q.indexOf(u']');
            if (fin > 0) {
                html = q.first(fin + 1) == u"[html]";
                q = q.sliced(fin + 1).trimmed();
            }
        }
        const auto texte = [&](QStringView t) { return html ? html_en_texte(decoder(t)) : decoder(t); };
        QString question = nom_question(lu.titre, numero);
        QList<Remarque> remarques;
        Pertes pertes;
        bool garder = true;
        qsizetype debut = 0;
        for (;;) {
            const qsizetype ouvre = chercher(q, debut, u'{');
            if (ouvre < 0)
                break;
            const qsizetype ferme = chercher(q, ouvre + 1, u'}');
            // A missing "}", or a "{" before it, drops the whole question with remark 674.
            if (ferme < 0 || chercher(q.first(ferme), ouvre + 1, u'{') >= 0) {
                remarques.append({question, 674, {}});
                garder = false;
                break;
            }
            // A "}" in the text before the "{" is the same fault.
            if (chercher(q.sliced(debut, ouvre - debut), 0, u'}') >= 0) {
                remarques.append({question, 674, {}});
                garder = false;
                break;
            }
            lu.texte += texte(q.sliced(debut, ouvre - debut));
            const QStringView dedans = q.sliced(ouvre + 1, ferme - ouvre - 1).trimmed();
            // Braces that are empty, that start with "#", that hold "->", or that start with
            // neither "=" nor "~" are kinds that cannot become a gap. The question is dropped, and
            // its kind is named in the report.
            const QString genre = dedans.isEmpty()                                          ? QStringLiteral("essay")
                                  : dedans.startsWith(u'#')                                  ? QStringLiteral("numerical")
                                  : dedans.contains(u"->")                                   ? QStringLiteral("matching")
                                  : !dedans.startsWith(u'=') && !dedans.startsWith(u'~')     ? QStringLiteral("truefalse")
                                                                                             : QString();
            if (!genre.isEmpty()) {
                remarques.append({question, 672, {genre}});
                garder = false;
                break;
            }
            Alternatives alternatives;
            QStringList textes; // what the alternatives' views look at
            // Each "=" or "~" starts an alternative.
            for (const Piece &piece : couper_alternatives(dedans, u"=~")) {
                // Text before the first "=" or "~" is ignored.
                if (piece.signe.isNull())
                    continue;
                QStringView alt = piece.texte.trimmed();
                Alternative a;
                // "=" gives full marks and "~" gives none, and a "%n%" mark then overrides either.
                a.poids = piece.signe == u'=' ? 100 : 0;
                lire_note(alt, a.poids);
                const qsizetype diese = chercher(alt, 0, u'#');
                if (diese >= 0) {
                    // Feedback counts only if something is left after decoding and trimming.
                    a.retour = !QStringView(texte(alt.sliced(diese + 1))).trimmed().isEmpty();
                    alt = alt.first(diese);
                }
                textes += texte(alt.trimmed());
                a.texte = textes.last();
                alternatives.append(a);
            }
            // Gaps are numbered from 1 within the question.
            const int trou = int(lu.reponses.size()) + 1;
            const std::optional<QString> reponse = reponse_du_trou(alternatives, trou, pertes);
            if (!reponse) {
                remarques.append({question, 673, {QString::number(trou)}});
                garder = false;
                break;
            }
            lu.reponses += *reponse;
            lu.texte += QChar(kMarqueTrou);
            debut = ferme + 1;
        }
        // A stray "}" after the last gap also drops the question.
        if (garder && chercher(q.sliced(debut), 0, u'}') >= 0) {
            remarques.append({question, 674, {}});
            garder = false;
        }
        // A question with no gap at all is reported as a description and not kept.
        if (garder && lu.reponses.isEmpty()) {
            remarques.append({question, 672, {QStringLiteral("description")}});
            garder = false;
        }
        if (garder) {
            lu.texte += texte(q.sliced(debut));
            pertes.rapporter(question, remarques);
            // Gap marks show as "…", and at most 60 characters are kept. The question's remarks
            // are renamed so that the report matches the title.
            if (lu.titre.isEmpty()) {
                // No title: the sentence's start, as a teacher would name it.
                lu.titre = QString(lu.texte).replace(QChar(kMarqueTrou), u'…').simplified().left(60);
                for (Remarque &r : remarques)
                    r.question = lu.titre;
            }
            import.exercices.append(lu);
        }
        import.remarques += remarques;
    }
    // Input that yields neither an exercise nor a remark still gets one remark, label 688.
    if (import.exercices.isEmpty() && import.remarques.isEmpty())
        import.remarques.append({QString(), 688, {}});
    return import;
}

Prepare preparer_import(const Import &import, bool remplacer)
{
    Prepare p;
    p.remarques = import.remarques;
    for (const ExerciceLu &lu : import.exercices) {
        Ajuste a = ajuster(lu, remplacer);
        p.remarques += a.remarques;
        // Without `remplacer`, an exercise with characters outside Windows-1252 is left out
        // entirely and counted. Its reported characters stay in the remarks.
        if (a.hors_cp1252 && !remplacer) {
            ++p.hors_cp1252;
            p.remarques.append({nom_question(lu.titre, 0), 690, {}});
            continue;
        }
        for (const ExerciceEdite &x : std::as_const(a.parties)) {
            p.exercices += x;
            // A single part keeps the source question's name. Parts take their own titles, with
            // "(k/n)" added.
            p.questions += a.parties.size() == 1 ? nom_question(lu.titre, 0) : nom_question(x.titre, 0);
        }
    }
    return p;
}

std::optional<QByteArray> lire_fichier_echange(const QString &chemin, Remarque *pourquoi)
{
    const QFileInfo info(chemin);
    *pourquoi = {QString(), 683, {}};
    if (!info.isFile())
        return std::nullopt;
    if (info.size() > kBorneImport) {
        *pourquoi = {QString(), 682, {QString::number(kBorneImport >> 20)}};
        return std::nullopt;
    }
    return lire_donnees(chemin, kBorneImport);
}

QStringList ecrire_importes(const Prepare &prepare, const QString &dossier, QStringView extension,
                            QRandomGenerator &hasard, QList<Remarque> &remarques, QStringList *echecs)
{
    QStringList ecrits;
    for (qsizetype i = 0; i < prepare.exercices.size(); ++i) {
        // No name is proposed, so ecrire_exercice_nouveau picks a new one for each exercise.
        const std::optional<QString> nom =
            ecrire_exercice_nouveau(dossier, {}, extension, hasard, octets_exercice(prepare.exercices[i]));
        // value(i) gives an empty name when there are fewer questions than exercises.
        if (!nom) {
            *echecs += prepare.questions.value(i);
            continue;
        }
        ecrits += dossier + u'/' + *nom;
        remarques.append({prepare.questions.value(i), 696, {*nom}});
    }
    return ecrits;
}

// The file name decides first, so a ".xml" file is Moodle whatever it holds. After that, a zip
// signature means H5p. Only then is the start of the content read: at most 4096 bytes, trimmed,
// with a UTF-8 byte order mark skipped.
FormatEchange deviner_format(const QString &nom, QByteArrayView octets)
{
    const QString n = nom.toLower();
    if (n.endsWith(u".xml"))
        return FormatEchange::Moodle;
    if (n.endsWith(u".h5p") || n.endsWith(u".json") || octets.startsWith("PK\x03\x04"))
        return FormatEchange::H5p;
    if (n.endsWith(u".gift"))
        return FormatEchange::Gift;
    QByteArrayView debut = octets.first(qMin<qsizetype>(octets.size(), 4096)).trimmed();
    if (debut.startsWith("\xEF\xBB\xBF"))
        debut = debut.sliced(3).trimmed();
    if (debut.startsWith("<?xml") || debut.startsWith("<quiz"))
        return FormatEchange::Moodle;
    if (debut.startsWith("{"))
        return FormatEchange::H5p;
    if (debut.startsWith("::") || debut.startsWith("//") || debut.startsWith("$CATEGORY"))
        return FormatEchange::Gift;
    return FormatEchange::Texte;
}

Import lire_echange(QByteArrayView octets, FormatEchange format, const QString &nom)
{
    switch (format) {
    case FormatEchange::Moodle:
        return lire_moodle(octets);
    case FormatEchange::H5p:
        return lire_h5p(octets, nom);
    case FormatEchange::Gift:
        return lire_gift(octets);
    case FormatEchange::Texte:
        break;
    }
    return lire_crochets(octets);
}

// Questions come in the order they first appear. Each named question gets a header line and its
// remarks indented below it. Remarks with an empty question come without a header or indent.
QStringList texte_rapport(const QList<Remarque> &remarques, const Catalogue &libelles)
{
    QStringList lignes;
    QStringList questions;
    for (const Remarque &r : remarques) {
        if (!questions.contains(r.question))
            questions += r.question;
    }
    for (const QString &q : std::as_const(questions)) {
        if (!q.isEmpty())
            lignes += libelles.libelle(664).arg(q);
        for (const Remarque &r : remarques) {
            if (r.question != q)
                continue;
            QString t = libelles.libelle(r.libelle);
            // All at once: an argument holding "%2" stays as it is.
            const QStringList &m = r.mots;
            // At most three words are used. Any more are ignored.
            if (m.size() == 1)
                t = t.arg(m[0]);
            else if (m.size() == 2)
                t = t.arg(m[0], m[1]);
            else if (m.size() >= 3)
                t = t.arg(m[0], m[1], m[2]);
            // Labels may hold CR LF, but each remark stays on one report line.
            t.replace(kCrLf, QStringLiteral(" "));
            lignes += q.isEmpty() ? t : QStringLiteral("  – ") + t;
        }
    }
    return lignes;
}

} // namespace velm

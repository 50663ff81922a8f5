// SPDX-License-Identifier: GPL-3.0-or-later
// H5P Fill in the Blanks (H5P.Blanks 1.14): an archive holding h5p.json and
// content/content.json, whose questions mark gaps "*answer/other:tip*". The
// archive is made and read in memory through libzip; nothing of it is ever
// unpacked to the disk.
#include "exercise/echange.h"
#include "exercise/echange_interne.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <zip.h>

#include <memory>

namespace velm {

using namespace echange;

namespace {

// The character that marks a gap in an exercise's text. Any found in read text is removed first,
// so each one left is exactly one gap.
constexpr QChar kMarque = QChar(kMarqueTrou);
// The bound in bytes, 1 << 20 = 1048576, on h5p.json, which is only read for its title.
constexpr qint64 kBorneH5pJson = 1 << 20;

// The deleter for std::unique_ptr over libzip handles. zip_discard closes an archive without
// writing anything and also releases the source it was opened from.
struct Fermer {
    void operator()(zip_t *z) const { zip_discard(z); }
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

// An entry's bytes, at most `borne`: nothing when it would unpack to more,
// whatever size its header claims.
std::optional<QByteArray> lire_entree(zip_t *z, zip_uint64_t index, qint64 borne)
{
    std::unique_ptr<zip_file_t, Fermer> f(zip_fopen_index(z, index, 0));
    // An entry that cannot be opened, or a read that fails, gives empty bytes rather than nothing.
    // Only the bound yields nullopt.
    if (!f)
        return QByteArray();
    QByteArray octets;
    char tampon[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(f.get(), tampon, sizeof tampon);
        if (n < 0)
            return QByteArray();
        if (n == 0)
            return octets;
        // The bound is checked before each append, against bytes actually inflated. With borne at
        // 1 MiB, sixteen full 64 KiB reads reach exactly 1048576 and pass, and any further byte
        // refuses the entry. So a header that understates the size cannot grow the buffer past
        // borne.
        if (octets.size() + n > borne)
            return std::nullopt;
        octets.append(tampon, qsizetype(n));
    }
}

// An entry name that would leave the archive's folder if it were unpacked.
bool hors_du_dossier(QStringView nom)
{
    // An absolute path, any backslash, or a drive letter as in "C:x" counts as leaving, whatever
    // follows.
    if (nom.startsWith(u'/') || nom.contains(u'\\') || (nom.size() > 1 && nom[1] == u':'))
        return true;
    // Any ".." component counts wherever it stands, so "a/../b" is refused too.
    for (QStringView partie : nom.split(u'/'))
        if (partie == u"..")
            return true;
    return false;
}

// The exercise of a content.json.
bool lire_contenu(QByteArrayView json, const QString &titre, ExerciceLu &lu, QList<Remarque> &remarques)
{
    // fromRawData wraps the bytes without copying; they only need to last through the parse.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(json.data(), json.size()));
    const QJsonArray questions = doc.object().value(QStringLiteral("questions")).toArray();
    // A document that is not an object gives an empty object and so no questions. It gets caption
    // 687 like a JSON error or an empty list.
    if (!doc.isObject() || questions.isEmpty()) {
        remarques.append({QString(), 687, {}});
        return false;
    }
    lu.titre = titre;
    const QString nom = nom_question(titre, 1);
    QStringList indices;
    QStringList lignes;
    Pertes pertes;
    for (const QJsonValue &v : questions) {
        QString source = v.toString();
        // Marks already in the source are dropped, so after the loop each kMarque in the text
        // stands for exactly one gap.
        source.remove(kMarque);
        QString avec_marques;
        qsizetype apres = 0;
        // Each question string is scanned for pairs of "*". Text up to a gap is copied, then the
        // mark. A "*" with no partner ends the scan and stays in the text.
        for (qsizetype p = source.indexOf(u'*'); p >= 0; p = source.indexOf(u'*', apres)) {
            const qsizetype q = source.indexOf(u'*', p + 1);
            if (q < 0)
                break;
            if (q == p + 1) {
                apres = q + 1;
                continue;
            }
            QString corps = source.sliced(p + 1, q - p - 1);
            // Gaps are numbered from 1 across all questions, by how many answers came before. The
            // first gap of a second question after two gaps is 3.
            const int trou = int(lu.reponses.size()) + 1;
            // A tip follows the first ":". It leaves the gap, joins the help after the
            // instructions, and is reported under 671.
            const qsizetype deux_points = corps.indexOf(u':');
            if (deux_points >= 0) {
                const QString indice = html_en_texte(corps.sliced(deux_points + 1)).trimmed();
                corps.truncate(deux_points);
                if (!indice.isEmpty()) {
                    indices += indice;
                    pertes.noter(671, trou);
                }
            }
            // Alternatives are split at "/" and only the first becomes the answer. "*cat/kitten:an
            // animal*" keeps "cat", reports "kitten" under 665, and sends "an animal" to the help.
            QStringList reponses = corps.split(u'/');
            for (QString &r : reponses)
                r = html_en_texte(r);
            if (reponses.size() > 1)
                pertes.noter(665, trou, reponses.mid(1).join(QStringLiteral(", ")));
            lu.reponses += reponses.first();
            // Text outside gaps is copied raw; the whole line is turned from HTML to text only
            // once its marks are in.
            avec_marques += QStringView(source).sliced(apres, p - apres);
            avec_marques += kMarque;
            apres = q + 1;
        }
        avec_marques += QStringView(source).sliced(apres);
        // Each question string becomes one line of the exercise text.
        lignes += html_en_texte(avec_marques);
    }
    lu.texte = lignes.join(u'\n');
    pertes.rapporter(nom, remarques);
    QStringList aide;
    // The instructions, the "text" field, come first in the help, then the tips in gap order.
    const QString consigne = html_en_texte(doc.object().value(QStringLiteral("text")).toString());
    if (!consigne.isEmpty())
        aide += consigne;
    aide += indices;
    lu.aide = aide.join(u'\n');
    return true;
}

// Adds an entry to the archive from bytes that outlive the archive.
bool ajouter(zip_t *z, const char *nom, const QByteArray &octets)
{
    // With freep 0, libzip neither copies nor frees the bytes and reads them at zip_close, so
    // octets must live until then.
    zip_source_t *s = zip_source_buffer(z, octets.constData(), zip_uint64_t(octets.size()), 0);
    if (!s)
        return false;
    // On failure the archive has not taken the source, so it is freed here; on success the archive
    // owns it.
    if (zip_file_add(z, nom, s, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(s);
        return false;
    }
    return true;
}

} // namespace

Import lire_h5p(QByteArrayView octets, const QString &nom)
{
    Import import;
    ExerciceLu lu;
    // The title defaults to the file name without its extension. "quiz.h5p" gives "quiz", while
    // ".h5p" stays whole because its dot is at 0.
    QString titre = nom;
    if (const qsizetype point = titre.lastIndexOf(u'.'); point > 0)
        titre.truncate(point);
    // Bytes that do not open like a zip archive are read as a bare content.json.
    if (!octets.startsWith("PK")) {
        if (lire_contenu(octets, titre, lu, import.remarques))
            import.exercices.append(lu);
        return import;
    }
    zip_error_t erreur;
    zip_error_init(&erreur);
    // The source reads octets in place, so they must outlive z, which ends at return.
    zip_source_t *source = zip_source_buffer_create(octets.data(), zip_uint64_t(octets.size()), 0, &erreur);
    std::unique_ptr<zip_t, Fermer> z(source ? zip_open_from_source(source, ZIP_RDONLY, &erreur) : nullptr);
    zip_error_fini(&erreur);
    // When the open fails the source is still ours and is freed here. When it succeeds z owns it
    // and Fermer releases both.
    if (!z) {
        zip_source_free(source);
        import.remarques.append({QString(), 687, {}});
        return import;
    }
    std::optional<zip_uint64_t> contenu, entete;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char *brut = zip_get_name(z.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!brut)
            continue;
        const QString entree = QString::fromUtf8(brut);
        // Entries that would leave the folder are reported under 685 and never read. If two
        // entries share a wanted name, the later index is kept.
        if (hors_du_dossier(entree))
            import.remarques.append({QString(), 685, {entree}});
        else if (entree == u"content/content.json")
            contenu = zip_uint64_t(i);
        else if (entree == u"h5p.json")
            entete = zip_uint64_t(i);
    }
    // Without content/content.json nothing is read; h5p.json alone makes no exercise.
    if (!contenu) {
        import.remarques.append({QString(), 684, {}});
        return import;
    }
    if (entete) {
        // An h5p.json that is over its bound, unreadable, or lacks a non-blank "title" leaves the
        // file-name title.
        if (const std::optional<QByteArray> h = lire_entree(z.get(), *entete, kBorneH5pJson)) {
            const QString t = QJsonDocument::fromJson(*h).object().value(QStringLiteral("title")).toString();
            if (!t.trimmed().isEmpty())
                titre = t;
        }
    }
    const std::optional<QByteArray> json = lire_entree(z.get(), *contenu, kBorneContenuH5p);
    if (!json) {
        import.remarques.append({QString(), 686, {QString::number(kBorneContenuH5p >> 20)}});
        return import;
    }
    if (lire_contenu(*json, titre, lu, import.remarques))
        import.exercices.append(lu);
    return import;
}

std::optional<QByteArray> ecrire_h5p(const ExerciceEdite &x, QList<Remarque> *ecartes)
{
    const QString nom = nom_question(x.titre, 1);
    int refus = 0;
    // On refusal, refus holds the caption that says why, reported under the exercise's name.
    const std::optional<Decoupe> d = decouper(x, &refus);
    if (!d) {
        ecartes->append({nom, refus, {}});
        return std::nullopt;
    }
    QString html;
    // morceaux has one more entry than reponses: pieces and answers alternate and a piece ends the
    // text. Pieces ["The ", " sat."] with answer "cat" give "The *cat* sat.". The break after the
    // last piece keeps reponses[i] in range.
    for (qsizetype i = 0; i < d->morceaux.size(); ++i) {
        // Pieces escape "*", so a star in the text is not read back as a gap mark.
        ajouter_html(html, d->morceaux[i], true);
        if (i == d->reponses.size())
            break;
        const QString &r = d->reponses[i];
        // H5P has no escape for its own marks.
        for (QChar c : {u'*', u'/', u':'}) {
            if (r.contains(c)) {
                ecartes->append({nom, 652, {QString::number(i + 1), QString(c)}});
                return std::nullopt;
            }
        }
        html += u'*';
        // The answer was just checked to hold no mark, so it needs only the usual escapes.
        ajouter_html(html, r);
        html += u'*';
    }
    QJsonArray questions;
    // ajouter_html turns each line end into "<br>", so each line of the exercise becomes one
    // question paragraph, which lire_contenu reads back as one line.
    for (const QString &ligne : html.split(QStringLiteral("<br>")))
        questions.append(QStringLiteral("<p>%1</p>").arg(ligne));

    QJsonObject comportement{{QStringLiteral("caseSensitive"), true},
                             {QStringLiteral("enableRetry"), true},
                             {QStringLiteral("enableSolutionsButton"), true},
                             {QStringLiteral("enableCheckButton"), true},
                             {QStringLiteral("autoCheck"), false},
                             {QStringLiteral("showSolutionsRequiresInput"), true},
                             {QStringLiteral("separateLines"), false},
                             {QStringLiteral("acceptSpellingErrors"), false}};
    QString consigne;
    ajouter_html(consigne, d->aide.join(u'\n'));
    const QJsonObject contenu{{QStringLiteral("text"), consigne},
                              {QStringLiteral("questions"), questions},
                              {QStringLiteral("behaviour"), comportement}};
    // The one preloaded dependency is the main library itself, at major 1, minor 14.
    const QJsonObject bibliotheque{{QStringLiteral("machineName"), QStringLiteral("H5P.Blanks")},
                                   {QStringLiteral("majorVersion"), 1},
                                   {QStringLiteral("minorVersion"), 14}};
    const QJsonObject entete{{QStringLiteral("title"), x.titre},
                             {QStringLiteral("language"), QStringLiteral("und")},
                             {QStringLiteral("mainLibrary"), QStringLiteral("H5P.Blanks")},
                             {QStringLiteral("embedTypes"), QJsonArray{QStringLiteral("iframe")}},
                             {QStringLiteral("license"), QStringLiteral("U")},
                             {QStringLiteral("preloadedDependencies"), QJsonArray{bibliotheque}}};
    const QByteArray octets_entete = QJsonDocument(entete).toJson(QJsonDocument::Compact);
    const QByteArray octets_contenu = QJsonDocument(contenu).toJson(QJsonDocument::Compact);

    zip_error_t erreur;
    zip_error_init(&erreur);
    // The archive is written into an empty in-memory source; ZIP_TRUNCATE starts it with no
    // entries.
    zip_source_t *tampon = zip_source_buffer_create(nullptr, 0, 0, &erreur);
    zip_t *z = tampon ? zip_open_from_source(tampon, ZIP_TRUNCATE, &erreur) : nullptr;
    zip_error_fini(&erreur);
    if (!z) {
        zip_source_free(tampon);
        return std::nullopt;
    }
    // The buffer outlives the archive: its bytes are the file.
    zip_source_keep(tampon);
    // Both entries borrow byte arrays that live until return, so they are still there when
    // zip_close reads them.
    const bool ajoute = ajouter(z, "h5p.json", octets_entete) && ajouter(z, "content/content.json", octets_contenu);
    // On failure, z is discarded to drop its reference, and zip_source_free drops the one
    // zip_source_keep added.
    if (!ajoute || zip_close(z) < 0) {
        zip_discard(z);
        zip_source_free(tampon);
        return std::nullopt;
    }
    QByteArray archive;
    // After zip_close the source holds the finished archive. It is opened again and read whole,
    // with its size taken from stat.
    if (zip_source_open(tampon) == 0) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_source_stat(tampon, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
            archive.resize(qsizetype(st.size));
            // A short read clears the bytes, so any failure here ends as nullopt through the empty
            // check below.
            if (zip_source_read(tampon, archive.data(), st.size) != zip_int64_t(st.size))
                archive.clear();
        }
        zip_source_close(tampon);
    }
    // Drops the last reference, the one kept past zip_close.
    zip_source_free(tampon);
    if (archive.isEmpty())
        return std::nullopt;
    return archive;
}

} // namespace velm

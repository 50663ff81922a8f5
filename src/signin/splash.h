// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace velm {

struct EtatPartage;

// The welcome window, shown once at start-up, before the main window.
class splash final : public QDialog {
    Q_OBJECT
public:
    splash(const EtatPartage &etat, QWidget *parent = nullptr);

    // Shows it application-modal and returns once its first frame is out, so
    // that the main window can be built behind it; exec() then waits for it.
    void montrer();

    QLabel *Image1;
    QLabel *etiq;
    QPushButton *Btn_Ok;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ouvrir_site_auteur();

    const EtatPartage &etat_;
};

// The maker's web site, opened from the welcome window.
inline constexpr char kSiteAuteur[] = "https://www.velm-exerciseurs.fr/";

} // namespace velm

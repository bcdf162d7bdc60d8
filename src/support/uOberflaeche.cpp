#include "support/uOberflaeche.h"

#include <QApplication>
#include <QGuiApplication>
#include <QDialog>
#include <QFont>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPalette>
#include <QProxyStyle>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Set once per application object; a new one (tests make several) gets both again.
constexpr const char *Eingerichtet = "mqOberflaecheEingerichtet";
QTranslator *Uebersetzung = nullptr;

void SchriftSetzen()
{
    const QString familie = QString::fromLatin1(Anwendungsschrift);
    QFont schrift(familie, AnwendungsschriftPunkte);
    if (QFontInfo(schrift).family().compare(familie, Qt::CaseInsensitive) != 0) {
        qWarning("%s", qUtf8Printable(QStringLiteral("Schrift \"%1\" fehlt (Paket fonts-liberation, scripts/deps.sh): "
                                                     "die Fenster zeigen eine Ersatzschrift, Texte können "
                                                     "abgeschnitten sein.")
                                          .arg(familie)));
        // The closest fallback: a narrow sans of the same size.
        schrift.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
        schrift.setStyleHint(QFont::SansSerif);
    }
    // The message box asks for the design font by its old name.
    QFont::removeSubstitutions(QStringLiteral("MS Sans Serif"));
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), schrift.families());
    QApplication::setFont(schrift);
}

void UebersetzungLaden()
{
    const QString ordner = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *t = new QTranslator(QCoreApplication::instance());
    if (t->load(QStringLiteral("qtbase_de"), ordner) && QCoreApplication::installTranslator(t)) {
        Uebersetzung = t;
        QObject::connect(t, &QObject::destroyed, [] { Uebersetzung = nullptr; });
        return;
    }
    delete t;
    qWarning("%s", qUtf8Printable(QStringLiteral("Qt-Übersetzung qtbase_de.qm fehlt in %1 (Paket "
                                                 "qt6-translations-l10n, scripts/deps.sh): Qt-eigene "
                                                 "Dialoge bleiben englisch.")
                                      .arg(ordner)));
}

class KompaktStil : public QProxyStyle
{
public:
    static constexpr int Knopfbreite = 10;

    int pixelMetric(PixelMetric m, const QStyleOption *o = nullptr, const QWidget *w = nullptr) const override
    {
        // The text margin of a cell is this plus one.
        if (m == PM_FocusFrameHMargin)
            return 1;
        return QProxyStyle::pixelMetric(m, o, w);
    }

    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex *o, SubControl sc,
                         const QWidget *w = nullptr) const override
    {
        QRect r = QProxyStyle::subControlRect(cc, o, sc, w);
        if (cc != CC_SpinBox)
            return r;
        const QRect hoch = QProxyStyle::subControlRect(cc, o, SC_SpinBoxUp, w);
        const int weg = qMax(0, hoch.width() - Knopfbreite);
        if (sc == SC_SpinBoxUp || sc == SC_SpinBoxDown)
            r.setLeft(r.left() + weg);
        else if (sc == SC_SpinBoxEditField)
            r.setRight(r.right() + weg);
        return r;
    }
};

// Every window that blocks input, a modal box or dialog, stays on top of all windows, the
// editors that stay on top themselves included. One that blocks the whole program is tied to
// no single window of it, so that the window manager keeps it over all of them, whichever of
// them is clicked; one that comes from another box stays tied to that box. Both are set as the
// box is shown, before the window system maps it.
// Tied to no window, a box could be minimised alone by the window manager, leaving the windows
// it blocks shown and dead. So it asks for no minimise button, and a box minimised all the same
// comes back at once while any other window of the program is shown; one minimised together
// with them comes back when one of them does.
class BoxenVorn : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *Objekt, QEvent *Ereignis) override
    {
        if (Ereignis->type() == QEvent::Show && Objekt->isWidgetType()) {
            auto *fenster = static_cast<QWidget *>(Objekt);
            if (fenster->isWindow() && fenster->isModal())
                NachVorn(fenster);
        } else if (Ereignis->type() == QEvent::WindowStateChange && Objekt->isWidgetType()
                   && static_cast<QWidget *>(Objekt)->isWindow() && !m_abgleichAusstehend) {
            // After the change is complete: the state of every window is known then.
            m_abgleichAusstehend = true;
            QMetaObject::invokeMethod(this, &BoxenVorn::Abgleichen, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_abgleichAusstehend = false;

    // A window the user sees: shown and not minimised; a main window, editor, box or dialog.
    static bool Gezeigt(const QWindow *Fenster)
    {
        const Qt::WindowType art = Fenster->type();
        return (art == Qt::Window || art == Qt::Dialog || art == Qt::Tool) && Fenster->isVisible()
               && !(Fenster->windowStates() & Qt::WindowMinimized);
    }

    // Brings back every minimised blocking box while another window of the program is shown.
    void Abgleichen()
    {
        m_abgleichAusstehend = false;
        const QWindowList fenster = QGuiApplication::topLevelWindows();
        for (QWidget *box : QApplication::topLevelWidgets()) {
            QWindow *h = box->windowHandle();
            if (!h || !box->isVisible() || !box->isModal() || !(box->windowState() & Qt::WindowMinimized))
                continue;
            const bool andereGezeigt = std::any_of(fenster.cbegin(), fenster.cend(),
                                                   [h](const QWindow *w) { return w != h && Gezeigt(w); });
            if (!andereGezeigt)
                continue;
            box->setWindowState(box->windowState() & ~Qt::WindowMinimized);
            box->raise();
            box->activateWindow();
        }
    }

    static void NachVorn(QWidget *Box)
    {
        const Qt::WindowFlags flags = (Box->windowFlags() | Qt::WindowStaysOnTopHint) & ~Qt::WindowMinimizeButtonHint;
        if (flags != Box->windowFlags()) {
            // setWindowFlags would hide the box again while it is being shown.
            Box->overrideWindowFlags(flags);
            if (QWindow *h = Box->windowHandle())
                h->setFlags(flags);
        }
        const QWidget *eltern = Box->parentWidget() ? Box->parentWidget()->window() : nullptr;
        if (QWindow *h = Box->windowHandle();
            h && Box->windowModality() == Qt::ApplicationModal && !(eltern && eltern->isModal()))
            h->setTransientParent(nullptr);
        // Once shown: in front and with the focus.
        QMetaObject::invokeMethod(
            Box,
            [Box] {
                if (Box->isVisible()) {
                    Box->raise();
                    Box->activateWindow();
                }
            },
            Qt::QueuedConnection);
    }
};

} // namespace

QStyle *KompakterStil()
{
    // It goes with the application object, after the windows that use it.
    static QPointer<KompaktStil> stil;
    if (!stil) {
        stil = new KompaktStil;
        stil->setParent(QCoreApplication::instance());
    }
    return stil;
}

void OberflaecheEinrichten()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || app->property(Eingerichtet).toBool())
        return;
    app->setProperty(Eingerichtet, true);
    app->installEventFilter(new BoxenVorn(app));
    SchriftSetzen();
    UebersetzungLaden();
}

bool QtUebersetzungGeladen()
{
    return Uebersetzung != nullptr;
}

namespace {

// The disabled text of labels, edits and buttons in one colour.
void DeaktivierteSchriftSetzen(QPalette &Palette, unsigned Farbe)
{
    for (QPalette::ColorRole rolle : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        Palette.setColor(QPalette::Disabled, rolle, QColor(QRgb(Farbe)));
}

} // namespace

void GesperrtDarstellen(QWidget *Gruppe, bool Gesperrt)
{
    if (!Gruppe)
        return;
    if (!Gesperrt) {
        Gruppe->setAutoFillBackground(false);
        Gruppe->setPalette(QPalette());
        return;
    }
    QPalette pal = Gruppe->palette();
    pal.setColor(QPalette::Window, QColor(QRgb(GesperrtGrund)));
    DeaktivierteSchriftSetzen(pal, GesperrtSchrift);
    // A selected cell keeps its text legible on the grey highlight.
    pal.setColor(QPalette::Disabled, QPalette::HighlightedText, Qt::black);
    Gruppe->setPalette(pal);
    Gruppe->setAutoFillBackground(true);
}

void DeaktiviertLesbar(QWidget *Fenster)
{
    QPalette pal = Fenster->palette();
    DeaktivierteSchriftSetzen(pal, DeaktiviertSchrift);
    Fenster->setPalette(pal);
}

void ModaleFensterAbbrechen()
{
    // Each one gone leaves the one below it in front; the bound stops at a window that stays.
    for (int i = 0; i < 64; ++i) {
        const QPointer<QWidget> fenster(QApplication::activeModalWidget());
        if (!fenster)
            return;
        if (qobject_cast<QMessageBox *>(fenster)) {
            // A box answers Esc with its cancel button, or with its only one.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(fenster, &esc);
        }
        if (!fenster || !fenster->isVisible())
            continue;
        if (auto *dialog = qobject_cast<QDialog *>(fenster))
            dialog->reject();
        else
            fenster->close();
        // One that refused stays in front no longer.
        if (fenster && fenster->isVisible())
            fenster->hide();
    }
}

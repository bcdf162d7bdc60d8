/*
 * Shows short, self-closing messages in frameless boxes that stay on top. ShowText and ShowErr
 * pass through Zeigen, which makes a TwShowbox that deletes itself on close, records it in
 * P().wShowbox, sets its lifetime and fills it through Anzeigen. Anzeigen spreads the text over
 * four labels and widens the box, and Anordnen then places the labels, the countdown panel and the
 * box size. Each constructor adds the box to the set of live boxes and counts it in
 * P().ShowboxZaehler for its placement, and each destructor takes it out again, so
 * ShowboxenFreigeben can delete every box still open.
 */
#include "support/uShowbox.h"

#include "platform/uPlattform.h"
#include "support/uProgramm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <set>

namespace {

// Every TwShowbox still alive, kept by its constructor and destructor.
std::set<TwShowbox *> &Lebende()
{
    static std::set<TwShowbox *> boxen;
    return boxen;
}

// Found by object name, so no box depends on the main window's type; without one the first box is
// centred on the screen instead.
QWidget *Hauptfenster()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("wMiniQuorvel"))
            return w;
    return nullptr;
}

constexpr int PanelHoehe = 70;
// Border of the box and room left and right of its caption.
constexpr int Rahmen = 1;
constexpr int TitelRand = 4;

// Zeit 0 takes the default Vorgabe; for example Zeit 0 and ShowErrTime 5000 give a box that closes
// after 5 s and starts its countdown at "5".
void Zeigen(const QString &Caption, const QString &Text, qint32 Zeit, qint32 Vorgabe, const QColor &Farbe)
{
    if (P().KeineMeldungen != 0)
        return;
    auto *box = new TwShowbox();
    box->setAttribute(Qt::WA_DeleteOnClose);
    P().wShowbox = box;
    // The constructor already started CloseTimer at 3000 ms; setInterval on the running timer
    // starts it again with the new lifetime.
    const qint32 dauer = Zeit == 0 ? Vorgabe : Zeit;
    // A lifetime of 0 or less never closes the box by itself.
    if (dauer > 0)
        box->CloseTimer->setInterval(dauer);
    else
        box->CloseTimer->stop();
    // Whole seconds, rounded down: 2500 ms shows "2".
    box->Sekunden->setText(QString::number(qMax(0, dauer) / 1000));
    box->Panel1->show();
    box->Anzeigen(Caption, Text, Farbe);
    box->CancelBtn->setFocus();
}

} // namespace

void ShowText(const QString &Caption, const QString &Text, qint32 Zeit)
{
    Zeigen(Caption, Text, Zeit, P().ShowTextTime, QApplication::palette().color(QPalette::WindowText));
}

void ShowErr(const QString &Caption, const QString &Text, qint32 Zeit)
{
    Zeigen(Caption, Text, Zeit, P().ShowErrTime, Qt::red);
}

// Each later box moves 10 px right and down from the quarter point of the screen and starts again
// after q/10 steps. For 1920x1080, q is 270 and p 480: box 2 stands at (490, 280), and box 28 is
// back at (480, 270).
QPoint ShowboxPosition(qint32 Zaehler, QSize Bildschirm)
{
    const int q = int(std::nearbyint(Bildschirm.height() / 4.0)); // halves to even
    const int p = int(std::nearbyint(Bildschirm.width() / 4.0));
    // A screen height of 0 or 1 gives q 0; the modulo would divide by zero, so every box stays at
    // the quarter point.
    const int d = q > 0 ? ((Zaehler - 1) * 10) % q : 0;
    return {p + d, q + d};
}

void ShowboxenFreigeben()
{
    // A copy, because each delete takes its box out of the live set during the loop.
    const std::set<TwShowbox *> boxen = Lebende();
    for (TwShowbox *b : boxen)
        delete b;
}

TwShowbox::TwShowbox(QWidget *parent)
    // No frame of the window manager's: many a manager draws caption buttons whatever a window
    // asks for. The box draws its border and caption itself.
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint)
{
    Lebende().insert(this);
    setObjectName(QStringLiteral("wShowbox"));
    setModal(false);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    Titelleiste = new QLabel(this);
    Titelleiste->setObjectName(QStringLiteral("Titelleiste"));
    QFont titel = font();
    titel.setBold(true);
    Titelleiste->setFont(titel);
    Titelleiste->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Titelleiste->setIndent(TitelRand);
    Titelleiste->setAutoFillBackground(true);
    QPalette titelFarben = Titelleiste->palette();
    titelFarben.setColor(QPalette::Window, titelFarben.color(QPalette::Active, QPalette::Highlight));
    titelFarben.setColor(QPalette::WindowText, titelFarben.color(QPalette::Active, QPalette::HighlightedText));
    Titelleiste->setPalette(titelFarben);
    Titelleiste->installEventFilter(this);

    QFont gross(QStringLiteral("MS Sans Serif"));
    gross.setPixelSize(16);
    QLabel **zeilen[] = {&Label1, &Label2, &Label3, &Label4};
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        l->setFont(gross);
        l->setAlignment(Qt::AlignCenter);
        *zeilen[i] = l;
    }

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->hide();
    Label5 = new QLabel(QStringLiteral("in"), Panel1);
    Label5->setObjectName(QStringLiteral("Label5"));
    Sekunden = new QLabel(Panel1);
    Sekunden->setObjectName(QStringLiteral("Sekunden"));
    Label7 = new QLabel(QStringLiteral("sek wird automatisch OK       gewählt"), Panel1);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setWordWrap(true);
    OKBtn = new QPushButton(QStringLiteral("OK"), Panel1);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), Panel1);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &TwShowbox::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TwShowbox::CancelBtnClick);

    CloseTimer = new QTimer(this);
    CloseTimer->setObjectName(QStringLiteral("CloseTimer"));
    CloseTimer->setInterval(3000);
    connect(CloseTimer, &QTimer::timeout, this, &TwShowbox::CloseTimerTimer);
    ShowTimer = new QTimer(this);
    ShowTimer->setObjectName(QStringLiteral("ShowTimer"));
    ShowTimer->setInterval(500);
    connect(ShowTimer, &QTimer::timeout, this, &TwShowbox::ShowTimerTimer);
    CloseTimer->start();
    ShowTimer->start();

    Anordnen();

    // Placement: the first box over the main window, later ones stepped across the screen.
    Programm &p = P();
    // Held at 32767, so the count stays within qint32 and never wraps back to 1, which would put
    // the box over the main window again.
    if (p.ShowboxZaehler < 32767)
        ++p.ShowboxZaehler;
    if (p.ShowboxZaehler == 1) {
        const QWidget *haupt = Hauptfenster();
        const QRect bezug = haupt ? haupt->frameGeometry() : QRect(QPoint(0, 0), Bildschirmgroesse());
        // Centred using the size Anordnen has just given the box.
        move(bezug.center() - rect().center());
    } else {
        move(ShowboxPosition(p.ShowboxZaehler, Bildschirmgroesse()));
    }
}

TwShowbox::~TwShowbox()
{
    Lebende().erase(this);
    // Only its own entry is cleared, so a newer box that has already replaced it in P().wShowbox
    // stays recorded.
    if (ProgrammVorhanden() && P().wShowbox == this)
        P().wShowbox = nullptr;
}

void TwShowbox::Anzeigen(const QString &Caption, const QString &Text, const QColor &Farbe)
{
    QLabel *zeilen[] = {Label1, Label2, Label3, Label4};
    // Label4 is left out here: its height follows its text further down.
    for (int i = 0; i < 3; ++i)
        zeilen[i]->setFixedHeight(20);
    for (QLabel *l : zeilen) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Farbe);
        l->setPalette(pal);
        l->show();
    }

    // The extra CR LF lets the first three lines take one piece each. Whatever follows the third
    // break goes whole into Label4; "a\r\nb" fills Label1 with "a" and Label2 with "b" and leaves
    // Label3 and Label4 empty.
    QString rest = Text + QStringLiteral("\r\n");
    for (int i = 0; i < 3; ++i) {
        const qsizetype umbruch = rest.indexOf(QStringLiteral("\r\n"));
        if (umbruch < 0) {
            zeilen[i]->setText(QString());
        } else {
            zeilen[i]->setText(rest.left(umbruch));
            rest.remove(0, umbruch + 2);
        }
    }
    Label4->setText(rest);
    Label4->setFixedHeight(qMax(20, Label4->sizeHint().height()));

    // The width only grows: a label wider than the box makes it 15 px wider than that label.
    int breite = m_breite;
    for (QLabel *l : zeilen) {
        const int textbreite = l->sizeHint().width();
        if (textbreite > breite)
            breite = textbreite + 15;
    }
    // The caption shows whole.
    breite = qMax(breite, Titelleiste->fontMetrics().horizontalAdvance(Caption) + 2 * (TitelRand + Rahmen) + 2);
    m_breite = breite;

    // Empty lines are hidden from the bottom up, and the last line still shown gets 25 px instead
    // of 20.
    if (Label4->text().isEmpty()) {
        Label4->hide();
        Label3->setFixedHeight(25);
    }
    if (Label3->text().isEmpty()) {
        Label3->hide();
        Label2->setFixedHeight(25);
    }
    if (Label2->text().isEmpty()) {
        Label2->hide();
        Label1->setFixedHeight(25);
    }
    Titelleiste->setText(Caption);
    Anordnen();

    setWindowTitle(Caption);
    // The countdown's ticks start again at 0, so the first tick after showing already counts a
    // second down.
    m_takte = 0;
    show();
}

void TwShowbox::Anordnen()
{
    const int breite = m_breite;
    const int titelHoehe = Titelleiste->fontMetrics().height() + 6;
    Titelleiste->setGeometry(Rahmen, Rahmen, breite - 2 * Rahmen, titelHoehe);
    int y = Rahmen + titelHoehe;
    // Each label is centred, even a hidden one, but only shown labels move the next one down.
    for (QLabel *l : {Label1, Label2, Label3, Label4}) {
        const int textbreite = qMin(l->sizeHint().width(), breite);
        l->setGeometry((breite - textbreite) / 2, y, textbreite, l->height());
        if (!l->isHidden())
            y += l->height();
    }
    const int panelY = y;
    // The panel's 70 px count towards the box only while it is shown; Zeigen always shows it.
    if (!Panel1->isHidden())
        y += PanelHoehe;
    Panel1->setGeometry(0, panelY, breite, PanelHoehe);
    // Room for the seconds of the longest lifetime (seven digits); the fixed text keeps its 120 px.
    Label5->setGeometry(8, 6, 10, 16);
    Sekunden->setGeometry(18, 6, 36, 16);
    Label7->setGeometry(55, 2, 120, 28);
    OKBtn->setGeometry(8, PanelHoehe - 34, 75, 25);
    CancelBtn->setGeometry(breite - 83, PanelHoehe - 34, 75, 25);
    // At least 1 px high, since a box with no visible part would get a height of 0.
    setFixedSize(breite, qMax(y, 1));
}

void TwShowbox::closeEvent(QCloseEvent *event)
{
    CloseTimer->stop();
    ShowTimer->stop();
    QDialog::closeEvent(event);
}

void TwShowbox::done(int r)
{
    CloseTimer->stop();
    ShowTimer->stop();
    QDialog::done(r);
    // A box ended through done, not only one that is closed, is deleted later when it deletes
    // itself on close.
    if (testAttribute(Qt::WA_DeleteOnClose))
        deleteLater();
}

void TwShowbox::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter maler(this);
    maler.setPen(palette().color(QPalette::Shadow));
    // The box has no window frame, so this line is its only border.
    maler.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TwShowbox::eventFilter(QObject *Objekt, QEvent *Ereignis)
{
    const QEvent::Type art = Ereignis->type();
    if (Objekt != Titelleiste
        || (art != QEvent::MouseButtonPress && art != QEvent::MouseMove && art != QEvent::MouseButtonRelease))
        return QDialog::eventFilter(Objekt, Ereignis);
    const auto *maus = static_cast<QMouseEvent *>(Ereignis);
    if (art == QEvent::MouseButtonPress && maus->button() == Qt::LeftButton) {
        // The window system moves the box where it can; elsewhere it follows the mouse here.
        m_ziehen = !(windowHandle() && windowHandle()->startSystemMove());
        // The mouse's offset from the box corner, kept so the box does not jump to put its corner
        // under the mouse.
        m_griff = maus->globalPosition().toPoint() - pos();
        return true;
    }
    if (art == QEvent::MouseMove && m_ziehen && (maus->buttons() & Qt::LeftButton)) {
        move(maus->globalPosition().toPoint() - m_griff);
        return true;
    }
    if (art == QEvent::MouseButtonRelease && maus->button() == Qt::LeftButton)
        m_ziehen = false;
    return QDialog::eventFilter(Objekt, Ereignis);
}

void TwShowbox::CloseTimerTimer()
{
    CloseTimer->stop();
    close();
}

void TwShowbox::ShowTimerTimer()
{
    ++m_takte;
    // ShowTimer ticks every 500 ms, so the countdown goes down on each odd tick: after 0.5, 1.5
    // and 2.5 s for a 3 s box, which reaches "0" before closing at 3 s.
    if (m_takte % 2 == 1) {
        bool ok = false;
        const int s = Sekunden->text().toInt(&ok);
        // The countdown stops at 0 for boxes that close late or never by themselves.
        Sekunden->setText(QString::number(qMax(0, (ok ? s : 0) - 1)));
    }
}

void TwShowbox::OKBtnClick()
{
    CloseTimer->stop();
    close();
}

// Cancel does the same as OK: it stops the timer and closes the box, with no result of its own.
void TwShowbox::CancelBtnClick()
{
    CloseTimer->stop();
    close();
}

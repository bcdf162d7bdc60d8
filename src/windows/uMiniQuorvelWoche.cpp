// The main window's weekly program, its file and the clock setting.

#include "windows/uMiniQuorvel.h"

#include "controller/uQuorvelKonstanten.h"
#include "editors/uProgrammDatei.h"
#include "support/Sammlung.h"
#include "support/SammlungGrid.h"
#include "support/uProgramm.h"
#include "support/uShowbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

// Compared case-insensitively in BetriebsartMax and BetriebsartTexte. This value matches neither
// "Teig-Lagerzelle" nor "Gärautomat", so the operating-mode column takes 1 to 8 and the hints list
// all eight modes.
const QString TwMiniQuorvel::OfenTyp = QStringLiteral("Nivo-Rell");

namespace {

// Caption and pattern pairs separated by '|'. Both the load and the save dialog hand this to
// DateiWaehlen through TDateiDialog, together with WochPrgEndung.
const QString WochPrgFilter = QStringLiteral("Quorvel Wochen-Programme (*.QWP)|*.QWP|Alle Dateien (*.*)|*.*");
const QString WochPrgEndung = QStringLiteral("*.QWP");

// Widths of the five grid columns. Their sum of 235 plus the frame gives the fixed grid width, so
// no horizontal scroll bar is needed.
constexpr int Spaltenbreiten[5] = {74, 39, 41, 41, 40};
// Eight rows of 20 give the grid's 160-pixel content height, again plus the frame.
constexpr int Zeilenhoehe = 20;

// Both the main Return key and the keypad Enter key count; any other key, and any event that is
// not a key press, gives false.
bool IstEnter(const QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<const QKeyEvent *>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

// Enter inside a cell editor commits the cell and moves on instead of only ending the edit.
class NachtStartsDelegate : public QStyledItemDelegate
{
public:
    // The grid takes this as its item delegate, and QStyledItemDelegate installs the eventFilter
    // below on each cell editor it opens.
    NachtStartsDelegate(TwMiniQuorvel *fenster, QObject *parent) : QStyledItemDelegate(parent), mFenster(fenster) {}

protected:
    // On Enter the editor's text is committed before the editor closes, so the item already holds
    // it when the window moves the cursor. NoHint leaves the moving to NachtStartsKeyPress, and
    // returning true keeps Enter from the editor. Other events go to the base filter, which keeps
    // its own Escape, Tab and focus-loss handling.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *editor = qobject_cast<QWidget *>(o);
        if (editor && IstEnter(e)) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            // Key is passed by reference and may be changed by the call. Here its value afterwards
            // is not read, because the event is consumed in any case.
            QChar key(13);
            mFenster->NachtStartsKeyPress(key);
            return true;
        }
        return QStyledItemDelegate::eventFilter(o, e);
    }

private:
    TwMiniQuorvel *mFenster;
};

// Keys, mouse position and hints of the grid.
class NachtStartsFilter : public QObject
{
public:
    NachtStartsFilter(TwMiniQuorvel *fenster, QObject *parent) : QObject(parent), mFenster(fenster) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Returning false lets every event through while the grid does not exist.
        QTableWidget *grid = mFenster->NachtStarts;
        if (!grid)
            return false;
        // Enter on the grid itself, with no editor open, goes to the same handler. The event is
        // swallowed only when NachtStartsKeyPress has set the key to null; otherwise the grid sees
        // Enter as well.
        if (o == grid && IstEnter(e)) {
            QChar key(13);
            mFenster->NachtStartsKeyPress(key);
            return key.isNull();
        }
        // Mouse moves and tooltip requests arrive on the viewport, whose coordinates are what
        // rowAt and columnAt expect.
        if (o != grid->viewport())
            return false;
        if (e->type() == QEvent::MouseMove) {
            const QPoint p = static_cast<QMouseEvent *>(e)->position().toPoint();
            mFenster->NachtStartsMouseMove(p.x(), p.y());
        } else if (e->type() == QEvent::ToolTip) {
            auto *h = static_cast<QHelpEvent *>(e);
            mFenster->NachtStartsMouseMove(h->pos().x(), h->pos().y());
            QString text;
            if (!mFenster->HinweisZeigen(o, text))
                return false;
            // The hint follows the cell under the mouse: it is hidden on leaving the cell.
            const int z = grid->rowAt(h->pos().y());
            const int s = grid->columnAt(h->pos().x());
            QRect bereich = grid->viewport()->rect();
            // Outside any cell, where rowAt or columnAt gives -1, the hint is tied to the whole
            // viewport instead.
            if (z >= 0 && s >= 0)
                bereich = grid->visualRect(grid->model()->index(z, s));
            QToolTip::showText(h->globalPos(), text, grid->viewport(), bereich);
            // Returning true keeps the default handler from replacing the hint just shown.
            return true;
        }
        return false;
    }

private:
    TwMiniQuorvel *mFenster;
};

// Used for row 0 and column 0. The button colours of the application palette make these cells look
// like fixed headers.
QTableWidgetItem *Kopfzelle(const QString &Text)
{
    auto *item = new QTableWidgetItem(Text);
    // Caption cells are neither editable nor reachable with the cell cursor.
    item->setFlags(Qt::NoItemFlags);
    item->setBackground(QApplication::palette().button());
    item->setForeground(QApplication::palette().buttonText());
    return item;
}

} // namespace

// Each half builds its widgets only once. The weekly part needs the WochenProgramme group and no
// grid yet; the clock part needs Uhrzeit and no SetTime yet; so a second call adds nothing. The
// grid has 8 rows and 5 columns: row 0 and column 0 are captions, rows 1 to 7 are Monday to
// Sunday, and columns 1 to 4 are operating mode, program, end day and end time.
void TwMiniQuorvel::WochPrgBereichErzeugen()
{
    if (WochenProgramme && !NachtStarts) {
        NachtStarts = new QTableWidget(8, 5, WochenProgramme);
        NachtStarts->setObjectName(QStringLiteral("NachtStarts"));
        NachtStarts->horizontalHeader()->hide();
        NachtStarts->verticalHeader()->hide();
        NachtStarts->setTabKeyNavigation(true);
        NachtStarts->setSelectionMode(QAbstractItemView::SingleSelection);
        GridEditierbar(NachtStarts);
        NachtStarts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        NachtStarts->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        int breite = 0;
        for (int s = 0; s < 5; ++s) {
            NachtStarts->setColumnWidth(s, Spaltenbreiten[s]);
            breite += Spaltenbreiten[s];
        }
        for (int z = 0; z < 8; ++z)
            NachtStarts->setRowHeight(z, Zeilenhoehe);
        // The frame lies on both sides, so with a frame width of 1 the grid is fixed at 237 by 162
        // pixels.
        const int rand = 2 * NachtStarts->frameWidth();
        NachtStarts->setFixedSize(breite + rand, 8 * Zeilenhoehe + rand);

        const QStringList spalten{QString(), QStringLiteral("Betr.Art"), QStringLiteral("PRG"),
                                  QStringLiteral("EndTag"), QStringLiteral("EndZeit")};
        const QStringList tage{QString(),
                               QStringLiteral("Montag"),
                               QStringLiteral("Dienstag"),
                               QStringLiteral("Mittwoch"),
                               QStringLiteral("Donnerstag"),
                               QStringLiteral("Freitag"),
                               QStringLiteral("Samstag"),
                               QStringLiteral("Sonntag")};
        for (int s = 0; s < 5; ++s)
            NachtStarts->setItem(0, s, Kopfzelle(spalten.at(s)));
        for (int z = 1; z < 8; ++z) {
            NachtStarts->setItem(z, 0, Kopfzelle(tage.at(z)));
            for (int s = 1; s < 5; ++s)
                NachtStarts->setItem(z, s, new QTableWidgetItem());
        }
        // The cursor starts on Monday's operating mode, the first editable cell, rather than on a
        // caption.
        NachtStarts->setCurrentCell(1, 1);

        // The delegate and the filter both take the grid as parent and are destroyed with it.
        NachtStarts->setItemDelegate(new NachtStartsDelegate(this, NachtStarts));
        auto *filter = new NachtStartsFilter(this, NachtStarts);
        // The filter is installed on the table for Enter and on its viewport for mouse moves and
        // tooltips; it tells the two apart by the watched object.
        NachtStarts->installEventFilter(filter);
        NachtStarts->viewport()->installEventFilter(filter);
        // Without mouse tracking, MouseMove would arrive only while a button is held, and
        // MausX/MausY would go stale.
        NachtStarts->viewport()->setMouseTracking(true);
        // NachtStartsDrawCell sets mNormiertGerade around its own setText, so the itemChanged
        // caused by that write does not call it again. A cell the user commits is the current one,
        // and it is skipped there until the cursor leaves.
        connect(NachtStarts, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
            if (!mNormiertGerade)
                NachtStartsDrawCell(item->column(), item->row());
        });
        // Once the cursor moves on, the cell it left is no longer current, so normalising all
        // cells now brings that cell's value into range.
        connect(NachtStarts, &QTableWidget::currentCellChanged, this, [this] { NachtStartsNormieren(); });

        LesenWoPrg = new QPushButton(QStringLiteral("Quorvel -->> PC"), WochenProgramme);
        LesenWoPrg->setObjectName(QStringLiteral("LesenWoPrg"));
        SendenWoPrg = new QPushButton(QStringLiteral("PC -->> Quorvel"), WochenProgramme);
        SendenWoPrg->setObjectName(QStringLiteral("SendenWoPrg"));
        LadenWoPrg = new QPushButton(QStringLiteral("    Laden"), WochenProgramme);
        LadenWoPrg->setObjectName(QStringLiteral("LadenWoPrg"));
        LadenWoPrg->setIcon(LadenWoPrg->style()->standardIcon(QStyle::SP_DialogOpenButton));
        Speichern_WoPrg = new QPushButton(QStringLiteral("   Speichern"), WochenProgramme);
        Speichern_WoPrg->setObjectName(QStringLiteral("Speichern_WoPrg"));
        Speichern_WoPrg->setIcon(Speichern_WoPrg->style()->standardIcon(QStyle::SP_DialogSaveButton));
        connect(LesenWoPrg, &QPushButton::clicked, this, [this] { LesenWoPrgClick(); });
        connect(SendenWoPrg, &QPushButton::clicked, this, [this] { SendenWoPrgClick(); });
        connect(LadenWoPrg, &QPushButton::clicked, this, [this] { LadenWoPrgClick(); });
        connect(Speichern_WoPrg, &QPushButton::clicked, this, [this] { Speichern_WoPrgClick(); });

        auto *knoepfe = new QVBoxLayout();
        for (QPushButton *b : {LesenWoPrg, SendenWoPrg, LadenWoPrg, Speichern_WoPrg})
            knoepfe->addWidget(b);
        knoepfe->addStretch();
        // The grid and the button column are fitted into whatever layout the group already has. A
        // box layout gets a new row; a grid layout gets a new row below its last one; any other
        // layout gets the widgets one after another; and a group with no layout gets a new
        // horizontal one.
        if (auto *l = qobject_cast<QBoxLayout *>(WochenProgramme->layout())) {
            auto *zeile = new QHBoxLayout();
            zeile->addWidget(NachtStarts);
            zeile->addLayout(knoepfe);
            l->addLayout(zeile);
        } else if (auto *g = qobject_cast<QGridLayout *>(WochenProgramme->layout())) {
            const int r = g->rowCount();
            g->addWidget(NachtStarts, r, 0);
            g->addLayout(knoepfe, r, 1);
        } else if (QLayout *andere = WochenProgramme->layout()) {
            andere->addWidget(NachtStarts);
            for (QPushButton *b : {LesenWoPrg, SendenWoPrg, LadenWoPrg, Speichern_WoPrg})
                andere->addWidget(b);
            // In this branch knoepfe was never given a parent, so it is deleted here. Deleting a
            // layout leaves its widgets alone, so the buttons stay children of WochenProgramme.
            delete knoepfe;
        } else {
            auto *zeile = new QHBoxLayout(WochenProgramme);
            zeile->addWidget(NachtStarts);
            zeile->addLayout(knoepfe);
        }
        // Must come after the captions are set, since the end-day hint is read from row 0 and
        // column 0 of the grid.
        HinweiseBilden();
    }

    if (Uhrzeit && !SetTime) {
        SetTime = new QPushButton(QStringLiteral("Stellen"), Uhrzeit);
        SetTime->setObjectName(QStringLiteral("SetTime"));
        SommerZeit = new QCheckBox(QStringLiteral("SommerZeit"), Uhrzeit);
        SommerZeit->setObjectName(QStringLiteral("SommerZeit"));
        // SetTimeClick sends "0" unless this box is checked.
        SommerZeit->setChecked(false);
        connect(SetTime, &QPushButton::clicked, this, [this] { SetTimeClick(); });
        if (auto *g = qobject_cast<QGridLayout *>(Uhrzeit->layout())) {
            const int r = g->rowCount();
            g->addWidget(SetTime, r, 0);
            g->addWidget(SommerZeit, r, 1);
        } else if (QLayout *l = Uhrzeit->layout()) {
            l->addWidget(SetTime);
            l->addWidget(SommerZeit);
        } else {
            auto *zeile = new QHBoxLayout(Uhrzeit);
            zeile->addWidget(SetTime);
            zeile->addWidget(SommerZeit);
        }
    }
}

// --- Grid ---------------------------------------------------------------------------------

void TwMiniQuorvel::WochPrgGitterLeeren()
{
    if (!NachtStarts)
        return;
    // Only rows 1 to 7 and columns 1 to 4 are cleared; the captions stay. Each setText raises
    // itemChanged, so the non-current cells also pass through NachtStartsDrawCell.
    for (int z = 1; z <= 7; ++z)
        for (int s = 1; s <= 4; ++s)
            if (QTableWidgetItem *item = NachtStarts->item(z, s))
                item->setText(QString());
}

// Day d of the program goes to row d + 1, so index 0 is Monday. Column 1 takes BetArt, 2 PRG and 3
// EndTag. Column 4 takes the EndZeit minutes shown as a time, with -1 as the fallback when EndZeit
// is no number.
void TwMiniQuorvel::WochPrgAnzeigen(const TWochPrg &Prog)
{
    if (!NachtStarts)
        return;
    for (int d = 0; d < 7; ++d) {
        const TQorTagPrg &tag = Prog[size_t(d)];
        const QString werte[4] = {tag.BetArt, tag.PRG, tag.EndTag,
                                  MinutenZuZeit(GanzzahlOder(tag.EndZeit, -1), false)};
        for (int s = 1; s <= 4; ++s)
            if (QTableWidgetItem *item = NachtStarts->item(d + 1, s))
                item->setText(werte[s - 1]);
    }
    // The per-item calls during the loop also skip the current cell. This pass brings every other
    // cell into range once all texts are set.
    NachtStartsNormieren();
}

// The inverse of WochPrgAnzeigen, with the same column order; the end time goes back to minutes as
// text. Without a grid, a default program is returned.
TwMiniQuorvel::TWochPrg TwMiniQuorvel::WochPrgAusGitter() const
{
    TQorWochPrg prog;
    if (!NachtStarts)
        return prog;
    const auto zelle = [this](int z, int s) {
        const QTableWidgetItem *item = NachtStarts->item(z, s);
        return item ? item->text() : QString();
    };
    for (int d = 0; d < 7; ++d) {
        TQorTagPrg &tag = prog[size_t(d)];
        tag.BetArt = zelle(d + 1, 1);
        tag.PRG = zelle(d + 1, 2);
        tag.EndTag = zelle(d + 1, 3);
        tag.EndZeit = QString::number(ZeitZuMinuten(zelle(d + 1, 4)));
    }
    return prog;
}

// Spaces are removed before parsing. A text that GanzzahlOder gives as -9999 empties the cell, a
// value below Min becomes Min and one above Max becomes Max; for example, " 12" with 1 to 10 gives
// "10". Otherwise the stripped text is returned unchanged.
QString TwMiniQuorvel::ZellWertBegrenzen(const QString &Text, qint32 Min, qint32 Max)
{
    QString s = Text;
    s.remove(QLatin1Char(' '));
    const qint32 wert = GanzzahlOder(s, -9999);
    if (wert == -9999)
        return QString();
    if (wert < Min)
        return QString::number(Min);
    if (wert > Max)
        return QString::number(Max);
    return s;
}

// Compared case-insensitively: 2 for Teig-Lagerzelle, 7 for Gärautomat and 8 for every other oven
// type. This is the same split BetriebsartTexte uses for its hints.
qint32 TwMiniQuorvel::BetriebsartMax(const QString &Ofen)
{
    const QString o = Ofen.toUpper();
    if (o == QStringLiteral("Teig-Lagerzelle").toUpper())
        return 2;
    if (o == QStringLiteral("Gärautomat").toUpper())
        return 7;
    return 8;
}

// Cells outside rows 1 to 7 and columns 1 to 4 are left alone, and so is the current cell, so text
// is not rewritten while it is being typed. The operating mode is bounded by BetriebsartMax, the
// program by 1 to 10 and the end day by 1 to 7; the end time goes through ZeitNormieren.
void TwMiniQuorvel::NachtStartsDrawCell(int Spalte, int Zeile)
{
    if (!NachtStarts || Zeile < 1 || Zeile > 7 || Spalte < 1 || Spalte > 4)
        return;
    if (Zeile == NachtStarts->currentRow() && Spalte == NachtStarts->currentColumn())
        return;
    QTableWidgetItem *item = NachtStarts->item(Zeile, Spalte);
    if (!item)
        return;
    const QString alt = item->text();
    QString neu;
    switch (Spalte) {
    case 1:
        neu = ZellWertBegrenzen(alt, 1, BetriebsartMax(OfenTyp));
        break;
    case 2:
        neu = ZellWertBegrenzen(alt, 1, 10);
        break;
    case 3:
        neu = ZellWertBegrenzen(alt, 1, 7);
        break;
    default:
        neu = ZeitNormieren(alt);
        break;
    }
    // The text is written only when it changed. mNormiertGerade is set so the itemChanged this
    // raises does not come back here, and its previous value is restored so an outer caller that
    // set it keeps it set.
    if (neu != alt) {
        const bool vorher = mNormiertGerade;
        mNormiertGerade = true;
        item->setText(neu);
        mNormiertGerade = vorher;
    }
}

// Goes row by row over all 28 editable cells; NachtStartsDrawCell skips the current cell.
void TwMiniQuorvel::NachtStartsNormieren()
{
    for (int z = 1; z <= 7; ++z)
        for (int s = 1; s <= 4; ++s)
            NachtStartsDrawCell(s, z);
}

// NachtStartsDrawCell never normalises the current cell, so before a send or save the end time
// under the cursor is brought into the ZeitNormieren form here. A current cell in another column
// keeps its text as typed.
void TwMiniQuorvel::AktuelleZeitZelleNormieren()
{
    QTableWidgetItem *item = NachtStarts ? NachtStarts->currentItem() : nullptr;
    if (!item || item->row() < 1 || item->row() > 7 || item->column() != 4)
        return;
    const QString neu = ZeitNormieren(item->text());
    if (neu == item->text())
        return;
    const bool vorher = mNormiertGerade;
    mNormiertGerade = true;
    item->setText(neu);
    mNormiertGerade = vorher;
}

// GridEnterWeiter may change Key, and the filter then reads it.
void TwMiniQuorvel::NachtStartsKeyPress(QChar &Key)
{
    GridEnterWeiter(NachtStarts, Key);
}

// These are viewport coordinates, which HinweisZeigen reads through rowAt and columnAt.
void TwMiniQuorvel::NachtStartsMouseMove(int X, int Y)
{
    MausX = X;
    MausY = Y;
}

// --- Hints --------------------------------------------------------------------------------

TwMiniQuorvel::TBetriebsartHinweis TwMiniQuorvel::BetriebsartTexte(const QString &Ofen)
{
    const QString o = Ofen.toUpper();
    TBetriebsartHinweis h;
    // Teig-Lagerzelle gets modes 1 and 2 only. Every other type gets 1 to 7, and every type except
    // Gärautomat also gets 8, matching the upper bounds from BetriebsartMax. Lang serves as the
    // tooltip and Kurz as the status tip.
    if (o == QStringLiteral("Teig-Lagerzelle").toUpper()) {
        h.Lang = QStringLiteral("Betriebsarten:\n1: SCH-GU\n2: GU-Dauerbetrieb\n");
        h.Kurz = QStringLiteral("Betriebsart:\n1: SCH-GU\n2: GU-Dauerbet\n");
        return h;
    }
    h.Lang = QStringLiteral("Betriebsarten:\n1: SCH-GU\n2: GU-Dauerbetrieb\n3: GV-Dauerbetrieb\n4: GA-Dauerbetrieb\n"
                            "5: SCH-GV Auto\n6: GV-GA Auto\n7: SCH-GA Auto\n");
    h.Kurz = QStringLiteral("Betriebsart:\n1: SCH-GU\n2: GU-Dauerbet\n3: GV-Dauerbet\n4: GA-Dauerbet\n"
                            "5: SCH-GV Auto\n6: GV-GA Auto\n7: SCH-GA Auto\n");
    if (o != QStringLiteral("Gärautomat").toUpper()) {
        h.Lang += QStringLiteral("8: Nivorell");
        h.Kurz += QStringLiteral("8: Nivorell");
    }
    return h;
}

void TwMiniQuorvel::HinweiseBilden()
{
    // The end-day hint is the caption of column 3 followed by one line per day, such as "1:
    // Montag" for row 1, so it reflects whatever captions the grid shows. Without a grid only the
    // numbers remain.
    mHinweis = BetriebsartTexte(OfenTyp);
    const auto kopf = [this](int z, int s) {
        const QTableWidgetItem *item = NachtStarts ? NachtStarts->item(z, s) : nullptr;
        return item ? item->text() : QString();
    };
    mHinweis.EndTag = kopf(0, 3);
    for (int n = 1; n <= 7; ++n)
        mHinweis.EndTag += QLatin1Char('\n') + QString::number(n) + QStringLiteral(": ") + kopf(n, 0);
    mHinweis.EndTag += QLatin1Char('\n');
    // mNachtStartsHint keeps the long and the short text joined by '|'.
    mNachtStartsHint = mHinweis.Lang + QLatin1Char('|') + mHinweis.Kurz;
    if (NachtStarts)
        NachtStarts->setStatusTip(mHinweis.Kurz);
}

// Only the grid or its viewport gets a hint. Over column 3 in any row, including the caption row,
// the day list is shown; everywhere else the operating-mode list is shown. The status tip and
// mNachtStartsHint are changed to match. The position used is the last one stored by
// NachtStartsMouseMove.
bool TwMiniQuorvel::HinweisZeigen(QObject *Control, QString &HintText)
{
    if (!NachtStarts || !Control || (Control != NachtStarts && Control != NachtStarts->viewport()))
        return false;
    const int z = NachtStarts->rowAt(MausY);
    const int s = NachtStarts->columnAt(MausX);
    if (z >= 0 && s == 3) {
        HintText = mHinweis.EndTag;
        mNachtStartsHint = mHinweis.EndTag;
        NachtStarts->setStatusTip(mHinweis.EndTag);
    } else {
        HintText = mHinweis.Lang;
        mNachtStartsHint = mHinweis.Lang + QLatin1Char('|') + mHinweis.Kurz;
        NachtStarts->setStatusTip(mHinweis.Kurz);
    }
    return true;
}

// --- Requests -----------------------------------------------------------------------------

void TwMiniQuorvel::WochPrgAnfrage(const QString &Befehl, const QString &Daten)
{
    // Sends a BEFEHL command whose text is the command, a tab, "00" (0 formatted to two digits), a
    // tab and the data. For a read the data is empty, so the text ends with the second tab.
    Kommando(QStringLiteral("BEFEHL"),
             Befehl + QLatin1Char('\t') + QString::asprintf("%2.2d", 0) + QLatin1Char('\t') + Daten, this);
}

void TwMiniQuorvel::LesenWoPrgClick()
{
    // The grid is emptied before the request goes out. The controls stay disabled until
    // WochPrgEmpfangen enables them again.
    WochPrgGitterLeeren();
    BedienungFreigeben(false);
    mWochAnfrageOffen = true;
    WochPrgAnfrage(Q_WochPrgRd.Befehl, QString());
}

void TwMiniQuorvel::SendenWoPrgClick()
{
    // Done first so the end time under the cursor is sent as it will show once normalised.
    AktuelleZeitZelleNormieren();
    const QString text = WochPrgZuHex(WochPrgAusGitter());
    if (text.isEmpty()) {
        // A value beyond four hex digits (typed into the current cell) cannot be sent.
        ShowErr(QStringLiteral("FEHLER"),
                QStringLiteral("Wochenprogramm enthält ungültige Werte!\r\nnicht übertragen"), 0);
        return;
    }
    BedienungFreigeben(false);
    mWochAnfrageOffen = true;
    WochPrgAnfrage(Q_WochPrgWr.Befehl, text);
}

void TwMiniQuorvel::WochPrgEmpfangen(const QString &Text)
{
    // The controls are enabled again before the answer is decoded and shown through
    // WochPrgAnzeigen.
    BedienungFreigeben(true);
    WochPrgAnzeigen(HexZuWochPrg(Text));
}

void TwMiniQuorvel::SetTimeClick()
{
    // A missing checkbox counts as unchecked and sends "0".
    const bool sommer = SommerZeit && SommerZeit->isChecked();
    WochPrgAnfrage(Q_TimeWr.Befehl, sommer ? QStringLiteral("1") : QStringLiteral("0"));
}

// --- File ---------------------------------------------------------------------------------

void TwMiniQuorvel::DateiFehlerZeigen(const QString &Text)
{
    // The application's own error message: modal, OK, its title as caption.
    ModaleBoxZeigen(this, DateiFehlerCaption(this), Text);
}

bool TwMiniQuorvel::WochPrgDateiLesen(const QString &Pfad, QStringList &Zeilen, QString &Fehler)
{
    // Reads the file's lines into Zeilen; LadenWoPrgClick decodes only the first one.
    return ProgrammDateiZeilenLesen(Pfad, 1, Zeilen, Fehler);
}

bool TwMiniQuorvel::WochPrgDateiSchreiben(const QString &Pfad, const QString &Zeile, QString &Fehler)
{
    // The whole program is written as a single line.
    return ProgrammDateiSchreiben(Pfad, {Zeile}, Fehler);
}

void TwMiniQuorvel::LadenWoPrgClick()
{
    TDateiDialog d;
    d.Name = QStringLiteral("OpenDialog1");
    d.Filter = WochPrgFilter;
    d.Endung = WochPrgEndung;
    d.Ordner = ProgrammeOrdner();
    const QString pfad = DateiWaehlen(this, d, Dateidialog);
    // An empty path leaves the grid as it was.
    if (pfad.isEmpty())
        return;
    QStringList zeilen;
    QString fehler;
    // A failed read leaves the grid untouched. After a successful read the grid is cleared before
    // the line count is checked, so an empty file leaves an empty grid plus an error message.
    if (!WochPrgDateiLesen(pfad, zeilen, fehler)) {
        DateiFehlerZeigen(fehler);
        return;
    }
    WochPrgGitterLeeren();
    if (zeilen.isEmpty()) {
        DateiFehlerZeigen(QStringLiteral("Listenindex überschreitet das Maximum (0)"));
        return;
    }
    WochPrgAnzeigen(HexZuWochPrg(zeilen.first()));
}

void TwMiniQuorvel::Speichern_WoPrgClick()
{
    TDateiDialog d;
    d.Name = QStringLiteral("SaveDialog1");
    d.Speichern = true;
    d.Filter = WochPrgFilter;
    d.Endung = WochPrgEndung;
    d.Ordner = ProgrammeOrdner();
    d.Dateiname = QStringLiteral("WochenProgramme");
    const QString pfad = DateiWaehlen(this, d, Dateidialog);
    // The path is chosen before the grid is read, so nothing is normalised when no path comes
    // back.
    if (pfad.isEmpty())
        return;
    // The current end-time cell is normalised here too, so the file holds what the grid shows.
    AktuelleZeitZelleNormieren();
    const QString text = WochPrgZuHex(WochPrgAusGitter());
    if (text.isEmpty()) {
        // An empty line would leave a file without a weekly program in it.
        ShowErr(QStringLiteral("FEHLER"),
                QStringLiteral("Wochenprogramm enthält ungültige Werte!\r\nnicht gespeichert"), 0);
        return;
    }
    QString fehler;
    if (!WochPrgDateiSchreiben(pfad, text, fehler))
        DateiFehlerZeigen(fehler);
}

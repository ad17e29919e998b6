#include "widgets/ImageList.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOption>
#include <array>
#include <cmath>
#include <numbers>

namespace widgets {

namespace {

enum class Shape {
    Plus,
    Minus,
    Cross,
    Check,
    Magnifier,
    Disk,
    Printer,
    Document,
    Folder,
    Envelope,
    EnvelopeSent, // an envelope with an arrow: the mail went out
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Pencil,
    Star,
    Dot,
    Lock,
    Question,
    Memo,
    Table,
    Person,
    Tree,
    Globe,
    Eraser,
};

struct Picture {
    Shape shape;
    QRgb colour;
};

constexpr QRgb kGreen = 0x2e7d32;
constexpr QRgb kBlue = 0x1565c0;
constexpr QRgb kRed = 0xc62828;
constexpr QRgb kOrange = 0xef6c00;
constexpr QRgb kGrey = 0x616161;
constexpr QRgb kPurple = 0x6a1b9a;
constexpr QRgb kTeal = 0x00838f;
constexpr QRgb kBrown = 0x6d4c41;
constexpr QRgb kYellow = 0xf9a825;

// What each index shows. The indices are fixed by the windows that use them;
// the comment says what the picture stands for where the program knows it.
constexpr std::array<Picture, ImageList::Count> kPictures = {{
    {Shape::Plus, kGreen},       // 0 new, add
    {Shape::Magnifier, kBlue},   // 1 search
    {Shape::Disk, kBlue},        // 2 save
    {Shape::Printer, kGrey},     // 3 print
    {Shape::Document, kBlue},    // 4
    {Shape::Document, kGreen},   // 5
    {Shape::Star, kOrange},      // 6 quotes, a quote entered by hand
    {Shape::Pencil, kBlue},      // 7 edit
    {Shape::ArrowLeft, kBlue},   // 8
    {Shape::ArrowRight, kBlue},  // 9 empty the criteria
    {Shape::ArrowUp, kBlue},     // 10
    {Shape::ArrowLeft, kTeal},   // 11 first
    {Shape::ArrowRight, kTeal},  // 12 last
    {Shape::ArrowDown, kTeal},   // 13 next
    {Shape::ArrowUp, kTeal},     // 14 previous
    {Shape::Cross, kGrey},       // 15
    {Shape::Cross, kRed},        // 16 close
    {Shape::ArrowUp, kGreen},    // 17 upload; a tab sent as one file
    {Shape::Eraser, kGrey},      // 18 empty; a tab of single files
    {Shape::Check, kBlue},       // 19 attachment marked
    {Shape::Check, kGrey},       // 20 attachment marked on every tab
    {Shape::Document, kGrey},    // 21
    {Shape::Folder, kYellow},    // 22
    {Shape::Person, kBlue},      // 23 subcontractor from the address book
    {Shape::Table, kGrey},       // 24
    {Shape::Envelope, kGrey},    // 25
    {Shape::Globe, kGrey},       // 26
    {Shape::Lock, kGrey},        // 27
    {Shape::Memo, kGrey},        // 28
    {Shape::Magnifier, kTeal},   // 29 search the address book
    {Shape::Tree, kGrey},        // 30
    {Shape::Cross, kOrange},     // 31 declined
    {Shape::Eraser, kOrange},    // 32 remove the selections
    {Shape::Folder, kBlue},      // 33 a tab's folder
    {Shape::Check, kGreen},      // 34 attachment linked to a work package
    {Shape::Memo, kYellow},      // 35 memo
    {Shape::Lock, kRed},         // 36 blocked
    {Shape::Minus, kRed},        // 37 empty, remove
    {Shape::Document, kOrange},  // 38
    {Shape::Folder, kGreen},     // 39
    {Shape::Table, kBlue},       // 40
    {Shape::Folder, kBrown},     // 41 archive of past quotes
    {Shape::Person, kGrey},      // 42
    {Shape::Person, kGreen},     // 43 address book
    {Shape::Envelope, kGreen},   // 44
    {Shape::ArrowRight, kGreen}, // 45 enter
    {Shape::Star, kBlue},        // 46
    {Shape::Dot, kGreen},        // 47
    {Shape::Dot, kOrange},       // 48
    {Shape::Dot, kRed},          // 49
    {Shape::Dot, kBlue},         // 50
    {Shape::Question, kBlue},    // 51
    {Shape::Pencil, kGreen},     // 52
    {Shape::Pencil, kOrange},    // 53
    {Shape::Table, kGreen},      // 54
    {Shape::Table, kOrange},     // 55
    {Shape::Globe, kGreen},      // 56
    {Shape::Globe, kBlue},       // 57 subcontractor through the portal
    {Shape::Printer, kBlue},     // 58
    {Shape::Document, kPurple},  // 59
    {Shape::Minus, kGrey},       // 60
    {Shape::Plus, kBlue},        // 61
    {Shape::ArrowDown, kGreen},  // 62 download
    {Shape::ArrowDown, kBlue},   // 63
    {Shape::Envelope, kOrange},  // 64
    {Shape::Envelope, kRed},     // 65
    {Shape::Envelope, kBlue},    // 66 send mail
    {Shape::Lock, kGreen},       // 67
    {Shape::Lock, kBlue},        // 68 save and lock
    {Shape::Star, kGrey},        // 69
    {Shape::Star, kGreen},       // 70
    {Shape::Question, kGrey},    // 71
    {Shape::Question, kPurple},  // 72 questions; asked, no answer yet
    {Shape::Question, kOrange},  // 73 not in the address book
    {Shape::Memo, kOrange},      // 74 the contractor's memo
    {Shape::Table, kPurple},     // 75 past quotes, statistics
    {Shape::Tree, kGreen},       // 76 fold and unfold; a project
    {Shape::Check, kTeal},       // 77 trusted
    {Shape::Dot, kGrey},         // 78 subcontractor kept by this company
    {Shape::Dot, kTeal},         // 79 registered, kept by this company
    {Shape::Dot, kPurple},       // 80 registered on the portal
    {Shape::Envelope, kPurple},  // 81 mail with attachments
    {Shape::Plus, kOrange},      // 82
    {Shape::Minus, kOrange},     // 83
    {Shape::Cross, kBlue},       // 84
    {Shape::Check, kOrange},     // 85
    {Shape::Person, kOrange},    // 86
    {Shape::Person, kPurple},    // 87 own company
    {Shape::Document, kTeal},    // 88
    {Shape::Document, kRed},     // 89 PDF file
}};

// Paints one picture on a 16 by 16 grid, scaled to the pixmap.
void paintPicture(QPainter& p, const Picture& picture) {
    const QColor colour(picture.colour);
    const QColor light = colour.lighter(170);
    QPen pen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (picture.shape) {
    case Shape::Plus:
        pen.setWidthF(3);
        p.setPen(pen);
        p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
        p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
        break;
    case Shape::Minus:
        pen.setWidthF(3);
        p.setPen(pen);
        p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
        break;
    case Shape::Cross:
        pen.setWidthF(2.6);
        p.setPen(pen);
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case Shape::Check:
        pen.setWidthF(2.6);
        p.setPen(pen);
        p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
        break;
    case Shape::Magnifier:
        p.setBrush(light);
        p.drawEllipse(QPointF(6.5, 6.5), 4.2, 4.2);
        pen.setWidthF(2.6);
        p.setPen(pen);
        p.drawLine(QPointF(9.8, 9.8), QPointF(14, 14));
        break;
    case Shape::Disk:
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(2, 2, 12, 12), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(4.5, 3, 7, 4));
        p.drawRect(QRectF(5, 9.5, 6, 3.5));
        break;
    case Shape::Printer:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10, 7, 4.5));
        break;
    case Shape::Document:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(3, 1.5), QPointF(10, 1.5), QPointF(13, 4.5),
                                 QPointF(13, 14.5), QPointF(3, 14.5)}));
        p.drawLine(QPointF(5, 7), QPointF(11, 7));
        p.drawLine(QPointF(5, 9.5), QPointF(11, 9.5));
        p.drawLine(QPointF(5, 12), QPointF(9, 12));
        break;
    case Shape::Folder:
        p.setBrush(light);
        p.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5),
                                 QPointF(14.5, 5), QPointF(14.5, 13.5), QPointF(1.5, 13.5)}));
        break;
    case Shape::Envelope:
        p.setBrush(light);
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        p.drawPolyline(QPolygonF({QPointF(1.5, 3.5), QPointF(8, 9), QPointF(14.5, 3.5)}));
        break;
    case Shape::EnvelopeSent: {
        // Smaller, so that the arrow beside it reads at 16 pixels; a sent and
        // an unsent mail must differ by more than a tint.
        p.setBrush(light);
        p.drawRect(QRectF(0.8, 1.8, 10, 7));
        p.drawPolyline(QPolygonF({QPointF(0.8, 1.8), QPointF(5.8, 6), QPointF(10.8, 1.8)}));
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawPolygon(
            QPolygonF({QPointF(6, 10), QPointF(10.5, 10), QPointF(10.5, 7.5), QPointF(15.5, 12),
                       QPointF(10.5, 16), QPointF(10.5, 13.8), QPointF(6, 13.8)}));
        break;
    }
    case Shape::ArrowUp:
    case Shape::ArrowDown:
    case Shape::ArrowLeft:
    case Shape::ArrowRight: {
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        QPolygonF arrow({QPointF(8, 1.5), QPointF(14.5, 8), QPointF(10.5, 8), QPointF(10.5, 14.5),
                         QPointF(5.5, 14.5), QPointF(5.5, 8), QPointF(1.5, 8)});
        const int turns = picture.shape == Shape::ArrowUp      ? 0
                          : picture.shape == Shape::ArrowRight ? 1
                          : picture.shape == Shape::ArrowDown  ? 2
                                                               : 3;
        p.save();
        p.translate(8, 8);
        p.rotate(90.0 * turns);
        p.translate(-8, -8);
        p.drawPolygon(arrow);
        p.restore();
        break;
    }
    case Shape::Pencil:
        pen.setWidthF(3);
        p.setPen(pen);
        p.drawLine(QPointF(3.5, 12.5), QPointF(12, 4));
        p.setPen(QPen(colour.darker(150), 1));
        p.drawLine(QPointF(2, 14), QPointF(3.5, 12.5));
        break;
    case Shape::Star: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 == 0 ? 7.0 : 3.0;
            const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            star << QPointF(8 + radius * std::cos(angle), 8.5 + radius * std::sin(angle));
        }
        p.setBrush(colour);
        p.drawPolygon(star);
        break;
    }
    case Shape::Dot:
        p.setBrush(colour);
        p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
        break;
    case Shape::Lock:
        p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(3, 7, 10, 7.5), 1, 1);
        break;
    case Shape::Question: {
        p.setBrush(light);
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        QFont font;
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Shape::Memo:
        p.setBrush(light);
        p.drawRect(QRectF(2.5, 1.5, 11, 13));
        p.drawLine(QPointF(4.5, 5), QPointF(11.5, 5));
        p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
        p.drawLine(QPointF(4.5, 11), QPointF(9.5, 11));
        break;
    case Shape::Table:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.drawLine(QPointF(1.5, 6), QPointF(14.5, 6));
        p.drawLine(QPointF(1.5, 9.5), QPointF(14.5, 9.5));
        p.drawLine(QPointF(6, 2.5), QPointF(6, 13.5));
        break;
    case Shape::Person:
        p.setBrush(colour);
        p.drawEllipse(QPointF(8, 5), 3, 3);
        p.drawChord(QRectF(2.5, 9, 11, 10), 0, 180 * 16);
        break;
    case Shape::Tree:
        p.setBrush(colour);
        p.drawRect(QRectF(1.5, 1.5, 5, 4));
        p.drawRect(QRectF(9.5, 6, 5, 4));
        p.drawRect(QRectF(9.5, 11, 5, 4));
        p.drawPolyline(QPolygonF({QPointF(4, 5.5), QPointF(4, 13), QPointF(9.5, 13)}));
        p.drawLine(QPointF(4, 8), QPointF(9.5, 8));
        break;
    case Shape::Globe:
        p.setBrush(light);
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        p.drawEllipse(QPointF(8, 8), 3, 6.5);
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        break;
    case Shape::Eraser:
        p.setBrush(light);
        p.save();
        p.translate(8, 8);
        p.rotate(-40);
        p.drawRoundedRect(QRectF(-6.5, -3, 13, 6), 1, 1);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(-6.5, -3, 5, 6), 1, 1);
        p.restore();
        break;
    }
}

// The status pictures drawn in the project grid's cells, numbered from 1.
constexpr std::array<Picture, ImageList::GridPictureCount> kGridPictures = {{
    {Shape::EnvelopeSent, kBlue}, // 1 request sent
    {Shape::Envelope, kGrey},     // 2 request not sent
    {Shape::Document, kGrey},     // 3 request with attachments
    {Shape::Envelope, kRed},      // 4 request downloaded
    {Shape::Memo, kYellow},       // 5 memo
    {Shape::ArrowUp, kRed},       // 6 file on the portal
    {Shape::Globe, kRed},         // 7 portal subcontractor not in the address book
    {Shape::Cross, kRed},         // 8 declined
    {Shape::Globe, kBlue},        // 9 portal
    {Shape::Person, kTeal},       // 10 address book
    {Shape::ArrowRight, kBlue},   // 11 all attachments of the tab
    {Shape::ArrowRight, kGrey},   // 12 all attachments of all tabs
    {Shape::ArrowDown, kBlue},    // 13 marked everywhere
    {Shape::Document, kGreen},    // 14 quote received
    {Shape::Table, kRed},         // 15 details
    {Shape::Tree, kGreen},        // 16 work package: fold and unfold
    {Shape::ArrowDown, kRed},     // 17 downloaded, second line
    {Shape::Check, kGreen},       // 18 assessed
    {Shape::ArrowRight, kPurple}, // 19 rejection letter
    {Shape::Check, kBlue},        // 20 price request or rejection mark present
}};

// Draws a picture when it is first shown at a size, and keeps it: most
// pictures are never shown in a run, and drawing all of them would cost the
// start of the program more than anything else the window does.
class PictureEngine : public QIconEngine {
public:
    explicit PictureEngine(const Picture& picture) : picture_(picture) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const int side = qMax(1, qMin(size.width(), size.height()));
        const quint64 key = (quint64(side) << 8) | quint64(mode);
        if (const auto it = cache_.constFind(key); it != cache_.cend())
            return *it;
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        {
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(side / 16.0, side / 16.0);
            paintPicture(p, picture_);
        }
        if (mode == QIcon::Disabled) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
        }
        cache_.insert(key, pixmap);
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = qMin(size.width(), size.height());
        return QSize(side, side);
    }

    QIconEngine* clone() const override { return new PictureEngine(*this); }

private:
    Picture picture_;
    QHash<quint64, QPixmap> cache_;
};

} // namespace

ImageList::ImageList() {
    icons_.reserve(Count);
    for (const Picture& picture : kPictures)
        icons_.append(QIcon(new PictureEngine(picture)));
    gridPictures_.reserve(GridPictureCount);
    for (const Picture& picture : kGridPictures)
        gridPictures_.append(QIcon(new PictureEngine(picture)));
}

QIcon ImageList::gridPicture(int number) const {
    if (number < 1 || number > gridPictures_.size())
        return {};
    return gridPictures_[number - 1];
}

QIcon ImageList::icon(int index) const {
    if (index < 0 || index >= icons_.size())
        return {};
    return icons_[index];
}

} // namespace widgets

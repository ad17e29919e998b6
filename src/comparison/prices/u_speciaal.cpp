/*
 * Calculates results for a chosen solid and hands one back as text. Choosing a solid sets the
 * captions and visible fields, every change of a field recalculates, and the results go into
 * labels with a button beside each. Pressing such a button reads the number back from its label
 * into taken and ends the dialog with 1. The labels are thus part of the data path, and their text
 * must keep the colon that take() searches for.
 */
#include "comparison/prices/u_speciaal.h"

#include "comparison/prices/FieldKeys.h"
#include "platform/Numbers.h"
#include "widgets/MainWindowServices.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace comparison {

using solids::Solid;

Tf_speciaal::Tf_speciaal(widgets::MainWindowServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    setWindowTitle(QStringLiteral("calculator meetkundige figuren"));
    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    menu->addAction(QStringLiteral("Help"), this, [this] { services_.showHelp(508); });
    layout->setMenuBar(menu);
    // Three columns of four solids.
    const Solid order[12] = {Solid::Bol,
                             Solid::Bolschijf,
                             Solid::Bolsector,
                             Solid::Bolsegment,
                             Solid::Cilinder,
                             Solid::HolleCilinder,
                             Solid::RechteCirkelkegel,
                             Solid::AfgeknotteCirkelkegel,
                             Solid::Ellipsoide,
                             Solid::Omwentelingsparaboloide,
                             Solid::Ring,
                             Solid::Vat};
    auto* buttons = new QGridLayout;
    // The grid fills column by column: index 5, HolleCilinder, lands in row 1 of column 1. The
    // solid is copied into the lambda because order is gone once the constructor returns.
    for (int i = 0; i < 12; ++i) {
        auto* b = new QPushButton(solids::name(order[i]), this);
        b->setObjectName(solids::name(order[i]));
        connect(b, &QPushButton::clicked, this, [this, s = order[i]] { choose(s); });
        buttons->addWidget(b, i % 4, i / 4);
    }
    layout->addLayout(buttons);
    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label1);
    auto* fields = new QGridLayout;
    for (int i = 0; i < solids::kMaxInputs; ++i) {
        InputLabel[i] = new QLabel(this);
        Edit[i] = new QLineEdit(this);
        fields->addWidget(InputLabel[i], i, 0);
        fields->addWidget(Edit[i], i, 1);
        fieldkeys::install(
            Edit[i], [](const QString& t, QChar c) { return fieldkeys::decimal(t, c, true); });
        connect(Edit[i], &QLineEdit::textChanged, this, [this] { recompute(); });
    }
    // Results share the grid with the inputs, so their rows are shifted by kMaxInputs to start
    // below the last input row.
    for (int i = 0; i < solids::kMaxResults; ++i) {
        ResultLabel[i] = new QLabel(this);
        Invoeren[i] = new QPushButton(QStringLiteral("Invoeren"), this);
        fields->addWidget(ResultLabel[i], solids::kMaxInputs + i, 0);
        fields->addWidget(Invoeren[i], solids::kMaxInputs + i, 1);
        connect(Invoeren[i], &QPushButton::clicked, this, [this, i] { take(i); });
    }
    layout->addLayout(fields);
    // This has to come last: choose() touches the title label and all input and result widgets,
    // which must exist by then.
    choose(Solid::Bol);
}

void Tf_speciaal::choose(Solid s) {
    solid_ = s;
    Label1->setText(solids::name(s));
    const QStringList captions = solids::inputCaptions(s);
    for (int i = 0; i < solids::kMaxInputs; ++i) {
        // Without the block, each clear() of a filled field would run recompute() halfway, with
        // the new solid and leftovers of the previous one. A single call below does it once all
        // fields are ready.
        Edit[i]->blockSignals(true);
        Edit[i]->clear();
        Edit[i]->blockSignals(false);
        // Fields from captions.size() on are hidden; the test also keeps captions[i] from being
        // read past its end.
        const bool used = i < captions.size();
        InputLabel[i]->setText(used ? captions[i] : QString());
        InputLabel[i]->setVisible(used);
        Edit[i]->setVisible(used);
    }
    QList<QLineEdit*> visible;
    for (int i = 0; i < captions.size(); ++i)
        visible << Edit[i];
    // The previous ring covers the fields of the previous solid, so it goes before a new one is
    // made. On the first call ring_ is null, which delete accepts.
    delete ring_;
    ring_ = fieldkeys::ring(visible);
    recompute();
    Edit[0]->setFocus();
}

void Tf_speciaal::recompute() {
    std::array<std::optional<double>, solids::kMaxInputs> in;
    // isVisibleTo(this) asks whether the field would show once the dialog does. isVisible() would
    // be false for every field during the first call, made from the constructor. An empty field
    // stays without a value, which differs from a typed 0.
    for (int i = 0; i < solids::kMaxInputs; ++i)
        if (Edit[i]->isVisibleTo(this) && !Edit[i]->text().isEmpty())
            in[static_cast<size_t>(i)] = platform::parseNumberLenient(Edit[i]->text());
    const auto results = solids::compute(solid_, in);
    for (int i = 0; i < solids::kMaxResults; ++i) {
        const auto& f = results[static_cast<size_t>(i)];
        // A result without a value clears and hides both its label and its button, so only a
        // calculated result can be clicked.
        ResultLabel[i]->setText(f ? f->kind + solids::shown(f->value) : QString());
        ResultLabel[i]->setVisible(f.has_value());
        Invoeren[i]->setVisible(f.has_value());
    }
}

void Tf_speciaal::take(int result) {
    // The value comes from the label, so what is taken is the number as shown, not the double
    // behind it. With a label "x: 12" the colon is at 1 and " 12" goes to asQuantity. A label
    // without a colon, such as an empty one, leaves taken unchanged and the dialog open.
    const QString caption = ResultLabel[result]->text();
    const qsizetype colon = caption.indexOf(u':');
    if (colon < 0)
        return;
    taken = solids::asQuantity(caption.mid(colon + 1));
    done(1);
}

} // namespace comparison

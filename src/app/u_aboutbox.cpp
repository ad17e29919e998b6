/*
 * Builds a fixed-size dialog with the product name, a description, the portal link, the version
 * and an OK button, all in the constructor. The version text is formed by a static function from
 * the application version, which must therefore be set before the dialog is made. A click on the
 * link goes through the shell object, with the address kept in the dialog.
 */
#include "app/u_aboutbox.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

QString Tf_aboutbox::versionText(const QString& version) {
    if (version.trimmed().isEmpty())
        return {};
    const QStringList parts = version.trimmed().split(QLatin1Char('.'));
    // A missing or non-numeric part gives 0 and parts after the third are dropped: "2.5" becomes
    // "versie 2.5.0" and "2.x.7.1" becomes "versie 2.0.7".
    const auto part = [&](int i) {
        return i < parts.size() ? parts[i].toInt() : 0;
    };
    return QStringLiteral("versie %1.%2.%3").arg(part(0)).arg(part(1)).arg(part(2));
}

Tf_aboutbox::Tf_aboutbox(QString portalUrl, platform::Shell shell, QWidget* parent)
    : QDialog(parent), portalUrl_(std::move(portalUrl)), shell_(std::move(shell)) {
    setObjectName(QStringLiteral("f_aboutbox"));
    setWindowTitle(QStringLiteral("infoscherm"));

    ProductName = new QLabel(QStringLiteral("Vorplando"), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont big = ProductName->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    ProductName->setFont(big);
    Label1 = new QLabel(
        QStringLiteral("Offertes aanvragen, vergelijken en beoordelen voor de calculatieafdeling"),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    LinkLabel = new QLabel(this);
    LinkLabel->setObjectName(QStringLiteral("LinkLabel"));
    LinkLabel->setTextFormat(Qt::RichText);
    // Escaped because the label reads the text as HTML, where an ampersand or a quote in the
    // address has a meaning of its own. The single arg fills both places of %1.
    LinkLabel->setText(QStringLiteral("<a href=\"%1\" style=\"color: blue\">%1</a>")
                           .arg(portalUrl_.toHtmlEscaped()));
    LinkLabel->setCursor(Qt::PointingHandCursor);
    LinkLabel->setVisible(!portalUrl_.isEmpty());
    Label2 = new QLabel(versionText(QCoreApplication::applicationVersion()), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProductName);
    layout->addWidget(Label1);
    layout->addWidget(LinkLabel);
    layout->addWidget(Label2);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(LinkLabel, &QLabel::linkActivated, this,
            [this](const QString&) { shell_.openWebAddress(portalUrl_); });
    // OK only closes: it ends with the cancel result, so the caller sees no acceptance.
    connect(OKButton, &QPushButton::clicked, this,
            [this] { done(platform::Dialogs::ResultCancel); });
}

} // namespace app

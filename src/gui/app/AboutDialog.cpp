#include "gui/app/AboutDialog.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>

#include "gui/app/PictureButton.h"
#include "gui/app/Pictures.h"
#include "gui/app/Theme.h"

namespace gui {

QString AboutDialog::legalNotice()
{
    return QStringLiteral(
        "本软件依据周易纳甲之法起卦，并以历史开奖数据统计推荐号码，所有结果仅供娱乐与参考，不构成任何投注建议。"
        "彩票开奖结果完全随机，任何方法均不能保证中奖。请理性购彩，量力而行；未满十八周岁者不得购买彩票。"
        "使用本软件所产生的一切后果由使用者自行承担。");
}

AboutDialog::AboutDialog(const common::Settings& settings, QWidget* parent)
    : QDialog(parent), m_openUrl([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("aboutWindow"));
    setWindowTitle(QStringLiteral("关于软件"));
    setFixedSize(380, 360);
    setFont(theme::uiFont());

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("aboutLogo"));
    logo->setPixmap(pictures::logo(48, devicePixelRatioF()));
    logo->setGeometry(24, 20, 48, 48);
    auto* name = new QLabel(QStringLiteral("爻澜"), this);
    name->setObjectName(QStringLiteral("aboutName"));
    name->setGeometry(88, 18, 200, 30);
    QFont big = name->font();
    big.setPointSize(16);
    big.setBold(true);
    name->setFont(big);
    auto* edition = new QLabel(QStringLiteral("曜衡版 V9.5"), this);
    edition->setObjectName(QStringLiteral("aboutEdition"));
    edition->setGeometry(88, 48, 200, 20);

    auto link = [this](const QString& objectName, const QString& text, const QString& target, int top) {
        auto* l =
            new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), text.toHtmlEscaped()), this);
        l->setObjectName(objectName);
        l->setGeometry(24, top, 330, 20);
        l->setTextFormat(Qt::RichText);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        connect(l, &QLabel::linkActivated, this, [this](const QString& url) { m_openUrl(QUrl(url)); });
    };
    link(QStringLiteral("aboutWebLink"), QStringLiteral("官方网站"),
         settings.productAddress(QStringLiteral("/?id=redariv")), 84);
    link(QStringLiteral("aboutAuthorLink"), QStringLiteral("联系作者"), settings.authorContact, 108);
    link(QStringLiteral("aboutService1Link"), QStringLiteral("客服一"), settings.serviceContact1, 132);
    link(QStringLiteral("aboutService2Link"), QStringLiteral("客服二"), settings.serviceContact2, 156);

    auto* notice = new QPlainTextEdit(legalNotice(), this);
    notice->setObjectName(QStringLiteral("aboutNotice"));
    notice->setReadOnly(true);
    notice->setGeometry(24, 184, 332, 116);

    auto* close = new PictureButton(QStringLiteral("s_closeAboutButton"), QStringLiteral("关闭"), this);
    close->setGeometry(146, 312, 88, 32);
    connect(close, &QAbstractButton::clicked, this, &QDialog::accept);
}

} // namespace gui

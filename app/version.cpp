/*
 * The product name and legal notice are returned as compiled in, while the file version first goes
 * through JoinVersionText to become dotted.
 */
#include "app/version.h"

#include "app/version_info.h"

#include <QStringList>

QString GetProductName() {
    return QStringLiteral(BMD_PRODUCT_NAME);
}

QString GetLegalCopyright() {
    return QStringLiteral(BMD_LEGAL_COPYRIGHT);
}

QString GetFileVersion() {
    return JoinVersionText(QStringLiteral(BMD_FILE_VERSION));
}

QString JoinVersionText(const QString& stored) {
    return stored.split(QStringLiteral(", ")).join(QLatin1Char('.'));
}

// Writes `count` values named "<prefix><i>" to the settings store, for the test of
// several processes writing at once.
#include "app/settings/settings_store.h"

#include <QByteArray>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const QByteArray prefix = argv[1];
    const int count = std::atoi(argv[2]);
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const QByteArray name = prefix + QByteArray::number(i);
        if (!WriteSettingInt(name.constData(), i))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}

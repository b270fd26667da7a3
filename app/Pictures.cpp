/*
 * Each accessor owns one function-local ShippedPicture, so its PNG is read on first use and kept
 * once loaded. pictureNamed maps a name to its accessor by scanning a fixed table.
 * installKitPictures hands that lookup to the data-binding kit, so a kit icon loads only when the
 * kit first asks for it.
 */
#include "app/Pictures.h"

#include "app/ShippedPicture.h"
#include "binding/commands/KitPictures.h"

platform::Picture Tidemark100() {
    static ShippedPicture picture(QStringLiteral("Tidemark100.png"));
    return picture.get();
}

platform::Picture DonatePayPal() {
    static ShippedPicture picture(QStringLiteral("DonatePayPal.png"));
    return picture.get();
}

platform::Picture minusicon() {
    static ShippedPicture picture(QStringLiteral("minusicon.png"));
    return picture.get();
}

platform::Picture undoicon() {
    static ShippedPicture picture(QStringLiteral("undoicon.png"));
    return picture.get();
}

platform::Picture plusicon() {
    static ShippedPicture picture(QStringLiteral("plusicon.png"));
    return picture.get();
}

platform::Picture editicon() {
    static ShippedPicture picture(QStringLiteral("editicon.png"));
    return picture.get();
}

platform::Picture doneicon() {
    static ShippedPicture picture(QStringLiteral("doneicon.png"));
    return picture.get();
}

platform::Picture backicon() {
    static ShippedPicture picture(QStringLiteral("backicon.png"));
    return picture.get();
}

platform::Picture pictureNamed(const QString& name) {
    struct Entry {
        const char* name;
        platform::Picture (*accessor)();
    };
    static const Entry entries[] = {
        {"Tidemark100", Tidemark100}, {"DonatePayPal", DonatePayPal}, {"minusicon", minusicon}, {"undoicon", undoicon},
        {"plusicon", plusicon},       {"editicon", editicon},         {"doneicon", doneicon},   {"backicon", backicon},
    };
    // The match is exact and case-sensitive against the Latin-1 names, so "EditIcon" finds
    // nothing.
    for (const Entry& entry : entries) {
        if (name == QLatin1String(entry.name))
            return entry.accessor();
    }
    // A default Picture is the nil picture that the header describes for unknown names.
    return {};
}

void installKitPictures() {
    // The kit receives the function itself and calls it later, by name, each time it needs an
    // icon.
    BindKit::setKitPictureSource(pictureNamed);
}

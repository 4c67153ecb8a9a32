#pragma once
// The pieces of opening media that need no window: what a drop or a typed name means,
// and where the discs are.

#include <QString>
#include <QStringList>

class QMimeData;

// What a drop carries: local files (file:// URIs and plain paths) and stream addresses
// (http, https, udp, rtp, rtsp), in order; addresses of any other scheme are rejected.
struct DroppedNames {
    QStringList names;
    QStringList rejected;
};
DroppedNames NamesFromMimeData(const QMimeData* data);
// The same for one URI or path text.
DroppedNames NamesFromText(const QString& text);

// True for an address of a scheme the player streams from.
bool IsStreamAddress(const QString& name);
// The maker's own stream scheme ("rivulet://239.255.42.42:5004") as the UDP address
// GStreamer reads; other texts unchanged.
QString MapStreamScheme(const QString& address);

// A file name made absolute against the current folder; stream addresses unchanged.
QString AbsoluteMediaName(const QString& name);

// The mount point of the first optical drive holding a DVD-Video volume (VIDEO_TS) or a
// VideoCD (VCD folder); empty when there is none.
QString FindFirstDvdDrive();
QString FindFirstVideoCdDrive();

// The longest name the panel accepts (longer ones are refused by name).
inline constexpr int kMaxMediaNameLength = 4096;

#include "core/apparence_macos.h"

#include <QMetaObject>
#include <QPointer>

#import <AppKit/AppKit.h>

// Watches the two settings: the appearance through key-value observing of the application (it
// changes when the user switches the system's appearance, and with it every window's), reduced
// motion through the workspace's accessibility notification.
@interface BelvaneObservateurApparence : NSObject
@property (nonatomic, assign) ApparenceMacos *proprietaire;
@end

@implementation BelvaneObservateurApparence
- (void)observeValueForKeyPath:(NSString *)keyPath
                      ofObject:(id)object
                        change:(NSDictionary<NSKeyValueChangeKey, id> *)change
                       context:(void *)context
{
    [self signaler];
}

- (void)accessibiliteChangee:(NSNotification *)notification
{
    [self signaler];
}

- (void)signaler
{
    // Both arrive on the main thread; the settings are read again on a later turn of the Qt loop,
    // outside AppKit's callout.
    QPointer<ApparenceMacos> proprietaire(self.proprietaire);
    QMetaObject::invokeMethod(
        proprietaire,
        [proprietaire] {
            if (proprietaire)
                proprietaire->signaler();
        },
        Qt::QueuedConnection);
}
@end

namespace {

bool lireSombre()
{
    NSAppearance *apparence = NSApp ? NSApp.effectiveAppearance : NSAppearance.currentDrawingAppearance;
    if (!apparence)
        return false;
    NSAppearanceName nom =
        [apparence bestMatchFromAppearancesWithNames:@[ NSAppearanceNameAqua, NSAppearanceNameDarkAqua ]];
    return [nom isEqualToString:NSAppearanceNameDarkAqua];
}

bool lireReduire()
{
    return NSWorkspace.sharedWorkspace.accessibilityDisplayShouldReduceMotion;
}

} // namespace

ApparenceMacos::ApparenceMacos(QObject *parent)
    : ApparenceSysteme(parent)
    , m_sombre(lireSombre())
    , m_reduire(lireReduire())
{
    BelvaneObservateurApparence *observateur = [[BelvaneObservateurApparence alloc] init];
    observateur.proprietaire = this;
    [NSApp addObserver:observateur forKeyPath:@"effectiveAppearance" options:0 context:nullptr];
    [NSWorkspace.sharedWorkspace.notificationCenter
        addObserver:observateur
           selector:@selector(accessibiliteChangee:)
               name:NSWorkspaceAccessibilityDisplayOptionsDidChangeNotification
             object:nil];
    m_observateur = (__bridge_retained void *)observateur;
}

ApparenceMacos::~ApparenceMacos()
{
    BelvaneObservateurApparence *observateur = (__bridge_transfer BelvaneObservateurApparence *)m_observateur;
    observateur.proprietaire = nullptr;
    [NSApp removeObserver:observateur forKeyPath:@"effectiveAppearance"];
    [NSWorkspace.sharedWorkspace.notificationCenter removeObserver:observateur];
}

bool ApparenceMacos::sombre() const
{
    return m_sombre;
}

bool ApparenceMacos::reduireMouvement() const
{
    return m_reduire;
}

void ApparenceMacos::signaler()
{
    const bool sombre = lireSombre();
    const bool reduire = lireReduire();
    if (sombre == m_sombre && reduire == m_reduire)
        return;
    m_sombre = sombre;
    m_reduire = reduire;
    emit changee();
}

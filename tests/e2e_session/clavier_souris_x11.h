#pragma once

// Keyboard and mouse input sent to the X display through the XTEST extension, as a person would
// type and click: the application under test cannot tell it from real input; and the request to
// close a window that a window manager sends when the user closes it. libX11 and libXtst
// are loaded at run time, so the test needs no X development package.

#include <QByteArray>
#include <QLibrary>
#include <QPoint>
#include <QString>

#include <thread>

class ClavierSourisX11 {
public:
    ClavierSourisX11()
        : m_x11(QStringLiteral("X11"), 6)
        , m_xtst(QStringLiteral("Xtst"), 6)
    {
        if (!m_x11.load() || !m_xtst.load())
            return;
        m_ouvrir = reinterpret_cast<OuvrirAffichage>(m_x11.resolve("XOpenDisplay"));
        m_fermer = reinterpret_cast<FermerAffichage>(m_x11.resolve("XCloseDisplay"));
        m_vider = reinterpret_cast<Vider>(m_x11.resolve("XFlush"));
        m_synchroniser = reinterpret_cast<Synchroniser>(m_x11.resolve("XSync"));
        m_codeDe = reinterpret_cast<CodeDe>(m_x11.resolve("XKeysymToKeycode"));
        m_symboleDe = reinterpret_cast<SymboleDe>(m_x11.resolve("XkbKeycodeToKeysym"));
        m_touche = reinterpret_cast<FausseTouche>(m_xtst.resolve("XTestFakeKeyEvent"));
        m_bouton = reinterpret_cast<FauxBouton>(m_xtst.resolve("XTestFakeButtonEvent"));
        m_deplacer = reinterpret_cast<FauxDeplacement>(m_xtst.resolve("XTestFakeMotionEvent"));
        m_racine = reinterpret_cast<Racine>(m_x11.resolve("XDefaultRootWindow"));
        m_enfants = reinterpret_cast<Enfants>(m_x11.resolve("XQueryTree"));
        m_nom = reinterpret_cast<Nom>(m_x11.resolve("XFetchName"));
        m_liberer = reinterpret_cast<Liberer>(m_x11.resolve("XFree"));
        m_atome = reinterpret_cast<Atome>(m_x11.resolve("XInternAtom"));
        m_envoyerEvenement = reinterpret_cast<EnvoyerEvenement>(m_x11.resolve("XSendEvent"));
        if (m_ouvrir && m_fermer && m_vider && m_synchroniser && m_codeDe && m_symboleDe && m_touche
            && m_bouton && m_deplacer && m_racine && m_enfants && m_nom && m_liberer && m_atome
            && m_envoyerEvenement)
            m_affichage = m_ouvrir(nullptr);
    }
    ~ClavierSourisX11()
    {
        if (m_affichage)
            m_fermer(m_affichage);
    }
    ClavierSourisX11(const ClavierSourisX11 &) = delete;
    ClavierSourisX11 &operator=(const ClavierSourisX11 &) = delete;

    bool pret() const { return m_affichage != nullptr; }

    static constexpr unsigned long tab = 0xff09;
    static constexpr unsigned long entree = 0xff0d;
    static constexpr unsigned long haut = 0xff52;
    static constexpr unsigned long ctrl = 0xffe3;
    static constexpr unsigned long maj = 0xffe1;

    // Presses and releases the key of `symbole` (an X keysym), with Shift when the layout needs it.
    void frapper(unsigned long symbole, unsigned long modificateur = 0)
    {
        const unsigned char code = m_codeDe(m_affichage, symbole);
        const bool avecMaj = m_symboleDe(m_affichage, code, 0, 0) != symbole;
        if (modificateur)
            appuyer(modificateur, true);
        if (avecMaj)
            appuyer(maj, true);
        m_touche(m_affichage, code, 1, 0);
        m_touche(m_affichage, code, 0, 0);
        if (avecMaj)
            appuyer(maj, false);
        if (modificateur)
            appuyer(modificateur, false);
        envoyer();
    }

    // Types a text of printable ASCII characters (their keysyms are their codes).
    void taper(const QByteArray &texte)
    {
        for (const char c : texte)
            frapper(static_cast<unsigned char>(c));
    }

    void cliquer(const QPoint &ecran)
    {
        m_deplacer(m_affichage, -1, ecran.x(), ecran.y(), 0);
        m_bouton(m_affichage, 1, 1, 0);
        m_bouton(m_affichage, 1, 0, 0);
        envoyer();
    }

    // Asks the top-level window titled `titre` to close, as a window manager does when the user
    // closes it (WM_DELETE_WINDOW). False when no such window shows.
    bool fermerFenetre(const QByteArray &titre)
    {
        unsigned long racine = 0;
        unsigned long parent = 0;
        unsigned long *enfants = nullptr;
        unsigned int nombre = 0;
        if (!m_enfants(m_affichage, m_racine(m_affichage), &racine, &parent, &enfants, &nombre))
            return false;
        unsigned long fenetre = 0;
        for (unsigned int i = 0; i < nombre && !fenetre; ++i) {
            char *nom = nullptr;
            if (m_nom(m_affichage, enfants[i], &nom) && nom) {
                if (titre == nom)
                    fenetre = enfants[i];
                m_liberer(nom);
            }
        }
        if (enfants)
            m_liberer(enfants);
        if (!fenetre)
            return false;
        // An XClientMessageEvent inside the XEvent union.
        union {
            struct {
                int type;
                unsigned long serial;
                int envoye;
                Affichage *affichage;
                unsigned long fenetre;
                unsigned long typeMessage;
                int format;
                long donnees[5];
            } message;
            long place[24];
        } evenement = {};
        constexpr int clientMessage = 33;
        evenement.message.type = clientMessage;
        evenement.message.affichage = m_affichage;
        evenement.message.fenetre = fenetre;
        evenement.message.typeMessage = m_atome(m_affichage, "WM_PROTOCOLS", 0);
        evenement.message.format = 32;
        evenement.message.donnees[0] = long(m_atome(m_affichage, "WM_DELETE_WINDOW", 0));
        const bool envoye = m_envoyerEvenement(m_affichage, fenetre, 0, 0, &evenement) != 0;
        envoyer();
        return envoye;
    }

private:
    struct Affichage;
    using Racine = unsigned long (*)(Affichage *);
    using Enfants = int (*)(
        Affichage *, unsigned long, unsigned long *, unsigned long *, unsigned long **, unsigned int *);
    using Nom = int (*)(Affichage *, unsigned long, char **);
    using Liberer = int (*)(void *);
    using Atome = unsigned long (*)(Affichage *, const char *, int);
    using EnvoyerEvenement = int (*)(Affichage *, unsigned long, int, long, void *);
    using OuvrirAffichage = Affichage *(*)(const char *);
    using FermerAffichage = int (*)(Affichage *);
    using Vider = int (*)(Affichage *);
    using Synchroniser = int (*)(Affichage *, int);
    using CodeDe = unsigned char (*)(Affichage *, unsigned long);
    using SymboleDe = unsigned long (*)(Affichage *, unsigned char, unsigned int, unsigned int);
    using FausseTouche = int (*)(Affichage *, unsigned int, int, unsigned long);
    using FauxBouton = int (*)(Affichage *, unsigned int, int, unsigned long);
    using FauxDeplacement = int (*)(Affichage *, int, int, int, unsigned long);

    void appuyer(unsigned long symbole, bool bas)
    {
        m_touche(m_affichage, m_codeDe(m_affichage, symbole), bas ? 1 : 0, 0);
    }
    void envoyer()
    {
        m_synchroniser(m_affichage, 0);
        // The application reads its events at its own pace: a short breath between strokes.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }

    QLibrary m_x11;
    QLibrary m_xtst;
    Affichage *m_affichage = nullptr;
    OuvrirAffichage m_ouvrir = nullptr;
    FermerAffichage m_fermer = nullptr;
    Vider m_vider = nullptr;
    Synchroniser m_synchroniser = nullptr;
    CodeDe m_codeDe = nullptr;
    SymboleDe m_symboleDe = nullptr;
    FausseTouche m_touche = nullptr;
    FauxBouton m_bouton = nullptr;
    FauxDeplacement m_deplacer = nullptr;
    Racine m_racine = nullptr;
    Enfants m_enfants = nullptr;
    Nom m_nom = nullptr;
    Liberer m_liberer = nullptr;
    Atome m_atome = nullptr;
    EnvoyerEvenement m_envoyerEvenement = nullptr;
};

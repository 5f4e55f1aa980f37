/*
 * Picks the concrete coin game class for a number, so that a caller needs only the CoinGameView
 * interface.
 */
#include "minigames/CoinGameView.h"
#include "minigames/DaDiShuView.h"
#include "minigames/JieShuiGuoView.h"
#include "minigames/RongPingZiView.h"

namespace lumo {

CoinGameView* createCoinGame(int number) {
    switch (number) {
    case 1:
        return DaDiShuView::create();
    case 2:
        return JieShuiGuoView::create();
    case 3:
        return RongPingZiView::create();
    default:
        return nullptr;
    }
}

}  // namespace lumo

# A peer of bench/peers.sh: ten frames of text at 1280x720 with pygame, saying when the first is
# on screen (wall clock).
import sys
import time

import pygame

pygame.init()
screen = pygame.display.set_mode((1280, 720))
font = pygame.font.Font(sys.argv[1], 30)
for frame in range(10):
    screen.fill((16, 60, 70))
    screen.blit(font.render("Redox Quest, frame %d" % (frame + 1), True, (255, 255, 255)), (100, 100))
    pygame.display.flip()
    if frame == 0:
        print("first frame on screen at %.9f" % time.time(), flush=True)
pygame.quit()

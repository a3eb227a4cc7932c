import hero from './hero.jpg'

export const HERO_IMAGE_URL: string = hero
